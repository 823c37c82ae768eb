#pragma once
// Children in cells of one size, row by row from the top-left: as many columns as fit the width,
// or a fixed number of them.
#include "engine/math/Vec.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    static void describeFields(Fields<GridLayoutGroup>& f);

    Vec2 cellSize() const { return m_cellSize; }
    void setCellSize(Vec2 v) { m_cellSize = v; }
    Vec2 spacing() const { return m_spacing; }
    void setSpacing(Vec2 v) { m_spacing = v; }
    /// Columns per row; 0 = as many as fit.
    int constraintCount() const { return m_constraintCount; }
    void setConstraintCount(int n) { m_constraintCount = n; }

    void layoutIn(const Rect& own) override;

private:
    Vec2 m_cellSize{100.0f, 100.0f};
    Vec2 m_spacing{};
    int m_constraintCount = 0;
};

}  // namespace engine
