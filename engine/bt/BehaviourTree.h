#pragma once
// A small behaviour tree: sequences, actions and timed waits, ticked once per frame.
//   - an action returns Success, Failure or Running;
//   - a sequence runs its children in order within one tick and stops at the first that does
//     not succeed, reporting its result; a running child is resumed first on the next tick;
//   - a wait reports Running until its seconds of frame time have passed, then Success;
//   - when the root reports Success or Failure the whole tree is reset.
// Nodes are built once; ticking allocates nothing.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::bt {

enum class Status { Success = 0, Failure = 1, Running = 2 };

class Node {
public:
    explicit Node(std::string name) : m_name(std::move(name)) {}
    virtual ~Node() = default;
    virtual Status tick(float dt) = 0;
    virtual void reset() {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

class Action final : public Node {
public:
    Action(std::string name, std::function<Status()> fn) : Node(std::move(name)), m_fn(std::move(fn)) {}
    Status tick(float) override { return m_fn(); }

private:
    std::function<Status()> m_fn;
};

class Wait final : public Node {
public:
    Wait(std::string name, float seconds) : Node(std::move(name)), m_seconds(seconds) {}
    Status tick(float dt) override;
    void reset() override {
        m_elapsed = 0;
        m_started = false;
    }

private:
    float m_seconds;
    float m_elapsed = 0;
    bool m_started = false;
};

class Sequence final : public Node {
public:
    explicit Sequence(std::string name) : Node(std::move(name)) {}
    Sequence& add(std::unique_ptr<Node> child) {
        m_children.push_back(std::move(child));
        return *this;
    }
    Sequence& action(std::string name, std::function<Status()> fn) {
        return add(std::make_unique<Action>(std::move(name), std::move(fn)));
    }
    Sequence& wait(std::string name, float seconds) { return add(std::make_unique<Wait>(std::move(name), seconds)); }
    Status tick(float dt) override;
    void reset() override;

private:
    std::vector<std::unique_ptr<Node>> m_children;
    size_t m_running = 0;  ///< the child to resume, or 0
};

class Tree {
public:
    explicit Tree(std::unique_ptr<Node> root) : m_root(std::move(root)) {}
    /// Ticks the root; a finished root resets the tree so the next tick starts afresh.
    Status tick(float dt);
    Node& root() { return *m_root; }

private:
    std::unique_ptr<Node> m_root;
};

}  // namespace engine::bt
