#pragma once
// Taps on controls by panel and name ("GamePanel/m_Btn_Play"), as the input script, autoplay
// and testers name them. The first name is a panel of the stack or an overlay (a persistent
// object such as "SettingPanel", "SettingCanvas", "ConsentDialog" or "AdOverlay"). A tap
// reaches a control only when its panel is open and it is shown.
#include <string>
#include <string_view>

/// Taps the control (a button clicks, a switch flips); returns whether it took the tap. Writes
/// an "input" record. When the control is nowhere (no such panel or overlay opened, no such
/// control on it, no "Panel/control" form), `nowhere` receives a one-line reason; a control that
/// exists but is hidden or disabled is a tap that did nothing, not a mistake.
bool TapControl(std::string_view target, std::string* nowhere = nullptr);
/// The control exists, is shown and can be tapped now.
bool CanTap(std::string_view target);
/// Types `text` into a value box and ends editing, as a player pressing Enter; returns whether
/// the box took it. Writes an "input" record ("op": "type").
bool TypeInto(std::string_view target, std::string_view text);
