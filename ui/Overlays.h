#pragma once
// The persistent overlays that open over the panel stack without being part of it (the settings
// panel, the debug canvas): made on first use from the panel list, like a panel, but entered and
// left by their callers. Opening and closing one is an "overlay" record of the event log
// ("op": "open" or "close", "name").
#include <string_view>

class BasePanel;

namespace Overlays {
/// The overlay's instance, created on first use (hidden until entered); throws as the panel
/// stack does when the panel list has no usable template for it.
BasePanel* Get(std::string_view type);
void Record(const char* op, std::string_view type);
}  // namespace Overlays
