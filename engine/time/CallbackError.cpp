#include "engine/time/CallbackError.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

void logCallbackError(std::string_view kind, std::exception_ptr error, ObjectId owner, std::string_view step) noexcept {
    std::string line;
    try {
        line = kind;
        // Resolved now, not when the callback was added: the callback may have destroyed it.
        const Object* o = owner.valid() ? ObjectRegistry::resolve(owner) : nullptr;
        if (auto* c = dynamic_cast<const Component*>(o)) {
            line += " of object '" + c->gameObject().name() + "' component " + std::string(c->typeName());
        } else if (auto* g = dynamic_cast<const GameObject*>(o)) {
            line += " of object '" + g->name() + "'";
        }
        line += " threw";
        if (!step.empty()) line += " in " + std::string(step);
        const size_t plain = line.size();
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            line += std::string(": ") + e.what();
        } catch (...) {
            // Not a standard exception: there is no message to add.
        }
        try {
            log::error(line);
        } catch (...) {
            line.resize(plain);
            log::error(line + " (its message cannot be logged)");
        }
    } catch (...) {
        // Out of memory, or a name the log cannot take either: the callback's tier goes on.
    }
}

}  // namespace engine
