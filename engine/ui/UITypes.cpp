/*
 * Binds the UI component classes into a type registry. Canvas serves as the marker: a registry
 * that already has it is left as it is.
 */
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

    bindClasses<Canvas, UIRect, Graphic, Image, Text, Button, Scrollbar, Scroller>(r);
}

}  // namespace rl
