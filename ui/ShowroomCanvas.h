#pragma once
// The canvas of a showroom offer panel: drawn above the other panels while the offer is open
// (our canvases always draw over the screen, so the order is what keeps it on top), and back to
// its own order when the offer closes.
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

class ShowroomCanvas {
public:
    static constexpr int kSortingOrder = 5;

    /// Finds the panel's canvas on first use and raises it.
    void Raise(engine::GameObject& panel) {
        if (!m_canvas) {
            m_canvas = panel.getComponent<engine::Canvas>();
            if (m_canvas) m_ownOrder = m_canvas->sortingOrder();
        }
        if (m_canvas) m_canvas->setSortingOrder(kSortingOrder);
    }
    void Restore() {
        if (m_canvas) m_canvas->setSortingOrder(m_ownOrder);
    }

private:
    engine::Canvas* m_canvas = nullptr;
    int m_ownOrder = 0;
};
