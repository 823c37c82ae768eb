#pragma once
// Taps on controls by panel and name ("GamePanel/m_Btn_Play"), as the input script, autoplay
// and testers name them. A tap reaches a button only when its panel is open and it is shown.
#include <string>
#include <string_view>

/// Taps the control; returns whether a button took the tap. Writes an "input" record. When the
/// control is nowhere (no such panel created, no such button on it, no "Panel/control" form),
/// `nowhere` receives a one-line reason; a control that exists but is hidden or disabled is a
/// tap that did nothing, not a mistake.
bool TapControl(std::string_view target, std::string* nowhere = nullptr);
/// The control exists, is shown and can be tapped now.
bool CanTap(std::string_view target);
