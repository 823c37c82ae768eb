/*
 * Turns the panel list's JSON into a map from panel type to template path, checking each entry
 * before storing it. Problems are collected as text, so the caller gets the good entries together
 * with the complaints.
 */
#include "ui/PanelList.h"

#include "engine/resources/Resources.h"

void ParsePanelList(const engine::Json& doc, std::map<std::string, std::string, std::less<>>& paths,
                    std::vector<std::string>& problems) {
    // Cleared before the shape check, so a damaged document leaves an empty map; `problems` is
    // only appended to.
    paths.clear();
    if (!doc.is_object() || !doc.contains("panelInfoList") || !doc["panelInfoList"].is_array()) {
        problems.emplace_back("panel list UIPanelTypeJson: expects {\"panelInfoList\": [...]}");
        return;
    }
    for (const auto& e : doc["panelInfoList"]) {
        if (!e.is_object() || !e.contains("panelType") || !e["panelType"].is_string() || !e.contains("path") ||
            !e["path"].is_string()) {
            problems.emplace_back("panel list UIPanelTypeJson: an entry lacks \"panelType\" or \"path\"");
            continue;
        }
        const std::string& type = e["panelType"].get_ref<const std::string&>();
        const std::string& path = e["path"].get_ref<const std::string&>();
        // Templates are resources: a path out of the resource folder is never followed.
        if (type.empty() || !engine::Resources::isSafePath(path)) {
            problems.push_back("panel list UIPanelTypeJson: panel type '" + type.substr(0, 40) +
                               "' needs a name and a resource path inside the resource folder");
            continue;
        }
        // The same type twice is a configuration error: the list stops there.
        if (!paths.emplace(type, path).second) {
            // The first path stays. Types A, B, A, C leave A with its first path and B; C is never
            // read.
            problems.push_back("panel list UIPanelTypeJson: panel type " + type + " is listed twice");
            return;
        }
    }
}
