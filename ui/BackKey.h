#pragma once
// The back key (Escape on a desktop, the back button on a phone): it closes the panel on top
// when that panel has a way back (a button named m_Btn_Return, m_Btn_Back, m_Btn_Close or
// m_Btn_Resume, shown and usable), or the settings panel open over them; in a running match it
// pauses it (the pause panel, which the key closes again); and on the start screen it asks to
// quit. Anywhere else it does nothing, so that no result or reward is left by a slip of the
// finger. Each press is an event-log record {"type": "ui", "op": "back", "panel", "result":
// "closed"|"paused"|"quit"|"none"}.
enum class BackResult { Closed, Paused, Quit, Nothing };

BackResult PressBack();
