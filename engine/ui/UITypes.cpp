#include "engine/ui/UITypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UIRect.h"

namespace rl {

void registerUITypes(TypeRegistry& r) {
    if (r.has(typeid(Canvas))) return;  // once per registry
    if (!r.has(typeid(Component))) registerCoreTypes(r);

    Canvas::bind(r);
    UIRect::bind(r);
    Graphic::bind(r);
    Image::bind(r);
    Text::bind(r);
    Button::bind(r);
    Scrollbar::bind(r);
    Scroller::bind(r);
}

}  // namespace rl
