#pragma once
// A column of children, top to bottom.
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    static void describeFields(Fields<VerticalLayoutGroup>& f);
    void layoutIn(const Rect& own) override;
};

}  // namespace engine
