#pragma once
// An operation that finishes later (a scene load, a file request): routines wait on it.
// Copies share one state. Main thread only.
#include <memory>
#include <string>

namespace engine {

class AsyncOp {
public:
    AsyncOp() : m_state(std::make_shared<State>()) {}
    static AsyncOp done() {
        AsyncOp op;
        op.succeed();
        return op;
    }
    static AsyncOp failed(std::string why) {
        AsyncOp op;
        op.fail(std::move(why));
        return op;
    }

    bool isDone() const { return m_state->done; }
    bool ok() const { return m_state->done && m_state->error.empty(); }
    const std::string& error() const { return m_state->error; }

    void succeed() { m_state->done = true; }
    void fail(std::string why) {
        m_state->error = why.empty() ? "failed" : std::move(why);
        m_state->done = true;
    }

private:
    struct State {
        bool done = false;
        std::string error;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace engine
