#pragma once
// Taps on controls by panel and name ("GamePanel/m_Btn_Play"), as the input script, autoplay
// and testers name them. A tap reaches a button only when its panel is open and it is shown.
#include <string_view>

/// Taps the control; returns whether a button took the tap. Writes an "input" record.
bool TapControl(std::string_view target);
/// The control exists, is shown and can be tapped now.
bool CanTap(std::string_view target);
