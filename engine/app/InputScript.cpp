/*
 * Turns a JSON text into a list of timed steps and plays them back against the frame count and the
 * clock. Loading reads the file and hands its text to the parser, which checks the text as a whole
 * and then step by step. The first malformed step gives up the entire script with a reason, while
 * an unknown key leaves only a warning. Playback walks the list with a cursor that moves forward
 * only, so a step fires at most once and one not yet due holds back those after it.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/resources/BoundedFile.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonDepth.h"
#include "engine/resources/TextCheck.h"

namespace engine {

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    FileRead read = readBoundedFile(path, filekind::InputScript);
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    auto script = parse(*read.bytes, error);
    // The parser knows nothing of files, so the path is put in front of its reason here; a read
    // error is passed on as it came.
    if (!script) error = "input script " + path + ": " + error;
    return script;
}

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    // Depth is checked on the raw text, so one nested too deep is refused before a document is
    // built from it.
    if (std::string deep = jsonNestingProblem(text); !deep.empty()) {
        error = deep + "; expects a JSON list of steps";
        return std::nullopt;
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so its handler has to come first; the other
        // way round the position would be lost.
        error = "not valid JSON at " + textPosition(text, e.byte) + "; expects a JSON list of steps";
        return std::nullopt;
    } catch (const Json::exception&) {
        // A number too large for a double, such as 1e999, lands here; this exception carries no
        // byte position to report.
        error = "a number out of range; expects a JSON list of steps";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = "expects a JSON list of steps";
        return std::nullopt;
    }
    // Held inputs last at most an hour; names are short UTF-8 texts.
    auto seconds = [](const Json& v) { return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 3600; };
    // The limit counts bytes, not characters, and an empty string passes.
    auto name = [](const Json& v) {
        return v.is_string() && v.get_ref<const std::string&>().size() <= 256 &&
               isValidUtf8(v.get_ref<const std::string&>());
    };
    InputScript script;
    static constexpr std::string_view kKeys[] = {"frame", "at",    "tap",  "joystick", "for",
                                                 "drag",  "input", "text", "key"};
    // Kept across all steps: a key misspelt in steps 3 and 7 is reported once, under step 3.
    std::vector<std::string> unknown;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& s = doc[i];
        std::string where = "step " + std::to_string(i) + ": ";
        if (!s.is_object()) {
            error = where + "is not an object";
            return std::nullopt;
        }
        // A mistyped key would do nothing without a word: said once for each such key.
        for (const auto& [key, value] : s.items()) {
            if (std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys)) continue;
            if (std::find(unknown.begin(), unknown.end(), key) != unknown.end()) continue;
            unknown.push_back(key);
            // A key of 70 bytes is shown as "(a key of 70 bytes)", and so is one with broken
            // UTF-8, whatever its length; the warning stays short and printable.
            const std::string shown =
                key.size() <= 64 && isValidUtf8(key) ? key : "(a key of " + std::to_string(key.size()) + " bytes)";
            script.m_warnings.push_back(where + "\"" + shown + "\" is no key of a step; ignored");
        }
        Step step;
        if (auto f = s.find("frame"); f != s.end()) {
            // 5.0 is a float to the parser and is refused. An integer above the int64_t range
            // turns negative in the conversion and is refused too. The comma in the return stores
            // the message first, then yields nullopt.
            if (!f->is_number_integer() || f->get<int64_t>() < 0)
                return error = where + "\"frame\" expects a frame number", std::nullopt;
            step.frame = f->get<int64_t>();
        }
        if (auto a = s.find("at"); a != s.end()) {
            if (!a->is_number() || a->get<double>() < 0) return error = where + "\"at\" expects seconds", std::nullopt;
            step.at = a->get<double>();
        }
        // One of the two is enough. With both given, run() takes whichever comes first: frame 100
        // with second 1 fires at second 1 if frame 100 has not come yet.
        if (!step.frame && !step.at) return error = where + "needs \"frame\" or \"at\"", std::nullopt;
        // One step does one thing: the first action found, in the order of these branches, decides
        // the kind.
        if (auto t = s.find("tap"); t != s.end()) {
            if (!name(*t)) return error = where + "\"tap\" expects \"Panel/control\"", std::nullopt;
            step.kind = Step::Kind::Tap;
            step.target = t->get<std::string>();
        } else if (auto j = s.find("joystick"); j != s.end()) {
            auto unit = [](const Json& v) { return v.is_number() && std::fabs(v.get<double>()) <= 1.0; };
            // Each axis is checked by itself, so [1, 1] passes although its length is about 1.41.
            if (!j->is_array() || j->size() != 2 || !unit((*j)[0]) || !unit((*j)[1]))
                return error = where + "\"joystick\" expects [x, y] from -1 to 1", std::nullopt;
            step.kind = Step::Kind::Joystick;
            step.direction = {(*j)[0].get<float>(), (*j)[1].get<float>()};
            auto d = s.find("for");
            if (d == s.end() || !seconds(*d)) return error = where + "\"joystick\" needs \"for\" seconds", std::nullopt;
            step.seconds = d->get<float>();
        } else if (auto dr = s.find("drag"); dr != s.end()) {
            // A finger (or the mouse) pressed at one point and moved to another, in screen
            // fractions (0,0 top-left, 1,1 bottom-right), held there for the seconds given.
            auto point = [](const Json& p, Vec2& out) {
                // The point is stored before its range is checked; a refusal ends the parse, so a
                // bad value never reaches a finished script.
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
                out = {p[0].get<float>(), p[1].get<float>()};
                return out.x >= 0 && out.x <= 1 && out.y >= 0 && out.y <= 1;
            };
            // The pressed point goes to from and the end point to direction, the field that a
            // joystick step uses for its stick.
            if (!dr->is_array() || dr->size() != 2 || !point((*dr)[0], step.from) || !point((*dr)[1], step.direction))
                return error = where + "\"drag\" expects [[x, y], [x, y]] in screen fractions", std::nullopt;
            step.kind = Step::Kind::Drag;
            auto d = s.find("for");
            if (d == s.end() || !seconds(*d)) return error = where + "\"drag\" needs \"for\" seconds", std::nullopt;
            step.seconds = d->get<float>();
        } else if (auto in = s.find("input"); in != s.end()) {
            auto t = s.find("text");
            // The text must be present but may be empty.
            if (!in->is_string() || t == s.end() || !t->is_string())
                return error = where + "\"input\" expects \"Panel/control\" and a \"text\"", std::nullopt;
            step.kind = Step::Kind::Input;
            step.target = in->get<std::string>();
            step.text = t->get<std::string>();
        } else if (auto k = s.find("key"); k != s.end()) {
            if (!name(*k)) return error = where + "\"key\" expects a key name", std::nullopt;
            step.kind = Step::Kind::Key;
            step.target = k->get<std::string>();
        } else {
            return error = where + "needs \"tap\", \"joystick\", \"drag\", \"input\" or \"key\"", std::nullopt;
        }
        script.m_steps.push_back(std::move(step));
    }
    return script;
}

void InputScript::run(uint64_t frame, double time, const Handlers& handlers) {
    // Loops so that all steps due at the head of the list run in one call. With steps at frames 5,
    // 3 and 10, a call for frame 5 runs the first two in file order and stops at the third.
    while (m_next < m_steps.size()) {
        const Step& s = m_steps[m_next];
        // The cast is sound because parse() refuses negative frames. The small tolerance absorbs
        // rounding in a summed clock: ten times 0.1 adds up to just under 1, yet meets "at": 1.
        bool due = (s.frame && static_cast<uint64_t>(*s.frame) <= frame) || (s.at && *s.at <= time + 1e-9);
        if (!due) return;
        // The cursor moves before the handler is called, so a handler that throws does not get the
        // same step again on the next call.
        ++m_next;
        switch (s.kind) {
            case Step::Kind::Tap:
                // A handler left unset uses up its step without effect, here and in the cases
                // below.
                if (handlers.tap) handlers.tap(s.target);
                break;
            case Step::Kind::Joystick:
                if (handlers.joystick) handlers.joystick(s.direction, s.seconds);
                break;
            case Step::Kind::Key:
                if (handlers.key) handlers.key(s.target);
                break;
            case Step::Kind::Drag:
                if (handlers.drag) handlers.drag(s.from, s.direction, s.seconds);
                break;
            case Step::Kind::Input:
                if (handlers.input) handlers.input(s.target, s.text);
                break;
        }
    }
}

}  // namespace engine
