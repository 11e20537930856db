#pragma once
namespace rl {
class TypeRegistry;
// Registers Canvas, UIRect, Graphic, Image, Text, Button, Scrollbar and Scroller with their fields
// (the core types first, when they are not registered yet).
void registerUITypes(TypeRegistry& registry);
}  // namespace rl
