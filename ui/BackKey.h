#pragma once
// The back key (Escape on a desktop, the back button on a phone): it closes the panel on top
// when that panel has a way back (a button named m_Btn_Return, m_Btn_Back or m_Btn_Close, shown
// and usable), or the settings panel open over them, and on the start screen it asks to quit; anywhere else it does
// nothing, so that no result, reward or running match is left by a slip of the finger. Each press is an event-log
// record {"type": "ui", "op": "back", "panel", "result": "closed"|"quit"|"none"}.
enum class BackResult { Closed, Quit, Nothing };

BackResult PressBack();
