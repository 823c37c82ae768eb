#pragma once
// A row of children, left to right.
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    static void describeFields(Fields<HorizontalLayoutGroup>& f);
    void layoutIn(const Rect& own) override;
};

}  // namespace engine
