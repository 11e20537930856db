/*
 * Resolves a parsed expression to a value in the running game, and turns script literals into
 * typed values to write back. A state form reads itself; a path first picks a starting object or a
 * class-wide field, and walk() then follows the steps. Place carries the current value, the last
 * field read and the indexes or parts taken inside that field's value. assign() uses that record
 * to rebuild the field's value around the changed spot, since a field is set whole. Failures
 * return false with a message in `error`.
 */
#include "engine/driver/Evaluate.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Registry.h"
#include "engine/core/ValueConversion.h"
#include "engine/driver/StateForms.h"
#include "engine/driver/ValueText.h"

namespace rl::driver {

namespace {

// ---- finding objects and components ---------------------------------------------------

bool alive(const Object& object) {
    // An object counts as gone from the moment its destruction is requested, even while the engine
    // still lists it.
    return !object.destroyRequested();
}

// The object's transform first, then its components in the order they were added.
std::vector<Component*> componentsOf(GameObject& object) {
    std::vector<Component*> out{&object.transform()};
    for (auto& c : object.components())
        if (alive(*c)) out.push_back(c.get());
    return out;
}

bool isA(const Object& object, const TypeInfo& type) {
    // An object whose type is not registered matches no class.
    const TypeInfo* have = registry().typeOf(object);
    return have && have->isA(type);
}

bool isObjectClass(const TypeInfo& type) {
    return type.id == typeid(GameObject);
}

std::vector<Object*> liveOfClass(const Engine& engine, const TypeInfo& type) {
    std::vector<Object*> out;
    for (auto& object : engine.objects()) {
        // An object on its way out takes its components out of the result too, whatever their own
        // state.
        if (!alive(*object)) continue;
        if (isObjectClass(type)) {
            out.push_back(object.get());
            continue;
        }
        for (Component* c : componentsOf(*object))
            if (isA(*c, type)) out.push_back(c);
    }
    return out;
}

// Searches depth first, the object before its children. With children A and B, a match on a child
// of A is returned before a match on B itself.
Object* firstInTree(GameObject& object, const TypeInfo& type) {
    if (isObjectClass(type)) return &object;
    for (Component* c : componentsOf(object))
        if (isA(*c, type)) return c;
    for (Transform* child : object.transform().children()) {
        if (!alive(child->gameObject())) continue;
        if (Object* found = firstInTree(child->gameObject(), type)) return found;
    }
    return nullptr;
}

GameObject* findObject(const Engine& engine, const std::string& nameOrPath, std::string& error) {
    if (GameObject* found = engine.findObject(nameOrPath)) return found;
    // The lookup has already failed, so this count only picks the message: two live objects with
    // the same name ask for a slash path, none or one reads as "no object".
    int named = 0;
    if (nameOrPath.find('/') == std::string::npos)
        for (auto& o : engine.objects())
            if (alive(*o) && o->name() == nameOrPath) ++named;
    error = named > 1 ? std::to_string(named) + " objects are named '" + nameOrPath +
                            "'; give its slash path from the root"
                      : "no object '" + nameOrPath + "'";
    return nullptr;
}

Object* liveInstance(const Engine& engine, const TypeInfo& type, std::string& error) {
    // A class that names an instance field answers with the object held there, however many others
    // are live. When that field is missing, null or holds an object being destroyed, the class
    // name works only if exactly one live instance exists.
    if (!type.instanceField.empty()) {
        if (const FieldInfo* f = type.field(type.instanceField)) {
            Value v = f->get(nullptr);
            if (auto* o = v.as<Object*>(); o && *o && alive(**o)) return *o;
        }
    }
    std::vector<Object*> live = liveOfClass(engine, type);
    if (live.size() == 1) return live.front();
    if (live.empty())
        error = "no live " + type.name;
    else
        error = std::to_string(live.size()) + " live " + type.name + "; name one as OBJECT/" +
                type.name;
    return nullptr;
}

bool needEngine(const World& world, std::string& error) {
    if (world.engine) return true;
    error = "the engine is not running";
    return false;
}

// ---- looking a name up on a node ----------------------------------------------------

struct Hit {
    // The object the field is read from and written to; it can be a component of the object the
    // name was asked of.
    Object* owner = nullptr;
    const FieldInfo* field = nullptr;
};

// Ambiguous comes with a message. walk() still tries shorter names after it and reports the clash
// only if none of them matches.
enum class Found { Yes, No, Ambiguous };

Found lookupOnObject(GameObject& object, const std::string& name, Hit& hit, std::string& error) {
    // A field of the object itself wins over its components, so a name they share with it is no
    // clash.
    if (const TypeInfo* own = registry().typeOf(object))
        if (const FieldInfo* f = own->field(name)) return hit = {&object, f}, Found::Yes;
    std::vector<Hit> hits;
    for (Component* c : componentsOf(object)) {
        const TypeInfo* type = registry().typeOf(*c);
        if (!type) continue;
        if (const FieldInfo* f = type->field(name)) hits.push_back({c, f});
    }
    // Every object has a transform, and every component is `enabled`: the transform
    // answers such a shared name only when nothing else does.
    if (hits.size() > 1)
        std::erase_if(hits, [](const Hit& h) { return dynamic_cast<Transform*>(h.owner); });
    // The transform is dropped only from a clash, so it still answers when it is the sole hit.
    // Transform plus one other component leaves one hit and succeeds; transform plus two others
    // leaves two and is reported.
    if (hits.size() == 1) return hit = hits.front(), Found::Yes;
    if (hits.empty()) return Found::No;
    error =
        object.path() + " has " + std::to_string(hits.size()) + " components with '" + name + "' (";
    for (std::size_t k = 0; k < hits.size(); ++k)
        error += (k ? ", " : "") + registry().typeOf(*hits[k].owner)->name;
    error += "); name one as " + object.path() + "/Class." + name;
    return Found::Ambiguous;
}

Found lookup(Object& node, const std::string& name, Hit& hit, std::string& error) {
    if (auto* object = dynamic_cast<GameObject*>(&node))
        return lookupOnObject(*object, name, hit, error);
    // A component's own field wins. Failing that, the name is asked of its whole object, so a path
    // can go from one component to a sibling's field without naming the sibling's class.
    if (const TypeInfo* type = registry().typeOf(node))
        if (const FieldInfo* f = type->field(name)) return hit = {&node, f}, Found::Yes;
    if (auto* component = dynamic_cast<Component*>(&node))
        return lookupOnObject(component->gameObject(), name, hit, error);
    return Found::No;
}

std::string describe(const Object& node) {
    const TypeInfo* type = registry().typeOf(node);
    std::string name = type ? type->name : "object";
    if (auto* o = dynamic_cast<const GameObject*>(&node)) return "object " + o->path();
    if (auto* c = dynamic_cast<const Component*>(&node))
        return name + " on " + c->gameObject().path();
    return name;
}

std::string describe(const Value& v) {
    if (v.as<bool>()) return "a boolean";
    if (v.as<int>() || v.as<float>()) return "a number";
    if (v.as<std::string>()) return "a text";
    if (v.as<Vec2>()) return "a 2D vector";
    if (v.as<Vec3>()) return "a 3D vector";
    if (v.as<Color>()) return "a colour";
    if (v.as<ValueList>()) return "a list";
    if (v.as<const Asset*>()) return "an asset";
    return "nothing";
}

// The part of a vector or colour a name picks, or -1.
int partIndex(const Value& v, const std::string& name) {
    // "z" counts only for a 3D vector; on a 2D one it gives -1 like any unknown name, and walk()
    // reports it.
    if (v.as<Vec2>() || v.as<Vec3>()) {
        if (name == "x") return 0;
        if (name == "y") return 1;
        if (name == "z" && v.as<Vec3>()) return 2;
    }
    if (v.as<Color>()) {
        static const char* parts[] = {"r", "g", "b", "a"};
        for (int k = 0; k < 4; ++k)
            if (name == parts[k]) return k;
    }
    return -1;
}

// `part` must come from partIndex() on the same value, since whatever is not a vector is taken to
// be a colour.
float partOf(const Value& v, int part) {
    if (auto* p = v.as<Vec2>()) return part == 0 ? p->x : p->y;
    if (auto* p = v.as<Vec3>()) return part == 0 ? p->x : part == 1 ? p->y : p->z;
    const Color& c = *v.as<Color>();
    return part == 0 ? c.r : part == 1 ? c.g : part == 2 ? c.b : c.a;
}

void setPart(Value& v, int part, float x) {
    // Writes into the stored value itself, so when `v` is an element inside a list, the list
    // holding it changes too.
    if (auto* p = std::get_if<Vec2>(&v.data)) (part == 0 ? p->x : p->y) = x;
    if (auto* p = std::get_if<Vec3>(&v.data)) (part == 0 ? p->x : part == 1 ? p->y : p->z) = x;
    if (auto* c = std::get_if<Color>(&v.data))
        (part == 0 ? c->r : part == 1 ? c->g : part == 2 ? c->b : c->a) = x;
}

// Walks `steps` from `place` on.
bool walk(const std::vector<PathStep>& steps, std::size_t from, Place& place, std::string& seen,
          std::string& error) {
    // `seen` grows with each step taken, so a message names the stretch of the path that worked.
    // One round can use up several steps by moving `k` on: `child` with its index, or a dotted
    // name.
    for (std::size_t k = from; k < steps.size(); ++k) {
        const PathStep& step = steps[k];
        if (step.isIndex()) {
            auto* list = place.value.as<ValueList>();
            if (!list) {
                error = seen + " is " + describe(place.value) + ", not a list";
                return false;
            }
            if (step.index >= static_cast<int>(list->size())) {
                error = seen + " has " + std::to_string(list->size()) + " elements, no [" +
                        std::to_string(step.index) + "]";
                return false;
            }
            // The element is copied out before the assignment because `list` points into
            // place.value, which the assignment replaces.
            Value element = (*list)[step.index];
            place.value = std::move(element);
            // Kept only while a field stands behind the value: assign() follows these entries from
            // the field's whole value back to this spot.
            if (place.field) place.inner.push_back({step.index, -1});
            seen += "[" + std::to_string(step.index) + "]";
            continue;
        }
        if (auto* object = place.value.as<Object*>()) {
            if (!*object) {
                error = seen + " is empty (null)";
                return false;
            }
            Object& node = **object;
            // child[i]: the i-th child of an object (or of a component's object).
            if (step.name == "child" && k + 1 < steps.size() && steps[k + 1].isIndex()) {
                // An object that is not a GameObject is taken to be a component, and the children
                // are those of its GameObject.
                auto* go = dynamic_cast<GameObject*>(&node);
                if (!go) go = &static_cast<Component&>(node).gameObject();
                int index = steps[k + 1].index;
                if (index >= go->transform().childCount()) {
                    error = go->path() + " has " + std::to_string(go->transform().childCount()) +
                            " children, no child[" + std::to_string(index) + "]";
                    return false;
                }
                // The new Place has no field, so a path that ends at a child can be read but
                // assign() refuses it.
                place =
                    Place{Value(static_cast<Object*>(&go->transform().child(index)->gameObject()))};
                seen += ".child[" + std::to_string(index) + "]";
                ++k;
                continue;
            }
            // The longest dotted name that matches wins (motor.speed before motor).
            std::size_t last = k;
            while (last + 1 < steps.size() && !steps[last + 1].isIndex()) ++last;
            // For motor.speed.x the names tried are motor.speed.x, motor.speed and motor. If
            // motor.speed matches, x is left for the next round. An index ends the run of names,
            // as it cannot be part of one.
            bool matched = false;
            std::string ambiguous;
            for (std::size_t end = last + 1; end > k && !matched; --end) {
                std::string name;
                for (std::size_t j = k; j < end; ++j) name += (j > k ? "." : "") + steps[j].name;
                Hit hit;
                std::string why;
                Found found = lookup(node, name, hit, why);
                // The clash of the longest name is the one kept for the message.
                if (found == Found::Ambiguous && ambiguous.empty()) ambiguous = why;
                if (found != Found::Yes) continue;
                // Starts the record afresh at this field, with no inner steps. When a path goes
                // through a reference, a write therefore lands on the object referred to and not
                // on the field that holds the reference.
                place = Place{hit.field->get(hit.owner), hit.owner, hit.field, {}};
                seen += "." + name;
                // The outer loop's ++k then lands on `end`, the first step not yet used.
                k = end - 1;
                matched = true;
            }
            if (!matched) {
                error = !ambiguous.empty() ? ambiguous
                                           : seen + " (" + describe(node) +
                                                 ") has no field or property '" + step.name + "'";
                return false;
            }
            continue;
        }
        if (int part = partIndex(place.value, step.name); part >= 0) {
            float x = partOf(place.value, part);
            place.value = Value(x);
            // The field stays in place while the value narrows to one number, so that a write to
            // `.x` can still reach the vector it belongs to.
            if (place.field) place.inner.push_back({-1, part});
            seen += "." + step.name;
            continue;
        }
        if (auto* asset = place.value.as<const Asset*>(); asset && step.name == "name") {
            if (!*asset) {
                error = seen + " is empty (null)";
                return false;
            }
            // Without a field behind it, the name of an asset can be read but not assigned.
            place = Place{Value((*asset)->name())};
            seen += ".name";
            continue;
        }
        error = seen + " is " + describe(place.value) + ", which has no '" + step.name + "'";
        return false;
    }
    return true;
}

bool evaluatePath(const Expr& expr, const World& world, Place& out, std::string& error) {
    if (!needEngine(world, error)) return false;
    // Both path kinds need their class set here; evaluate() has already taken the state forms,
    // which do not get this far.
    const TypeInfo& type = *expr.type;
    std::string seen;
    if (expr.kind == ExprKind::ObjectPath) {
        GameObject* object = findObject(*world.engine, expr.object, error);
        if (!object) return false;
        // The class is looked for from the object downwards, so OBJECT/Class can answer with a
        // component on a descendant.
        Object* found = firstInTree(*object, type);
        if (!found) {
            error = "no " + type.name + " on " + object->path() + " or below it";
            return false;
        }
        out = Place{Value(found)};
        seen = expr.object + "/" + type.name;
        return walk(expr.steps, 0, out, seen, error);
    }
    seen = type.name;
    // A class-wide field needs no instance.
    if (!expr.steps.empty() && !expr.steps[0].isIndex()) {
        // Tried before liveInstance(), so the field reads with no live instance or with several.
        // Its owner stays null, and the walk starts at step 1 because step 0 was the field's name.
        if (const FieldInfo* f = type.field(expr.steps[0].name); f && f->classWide) {
            out = Place{f->get(nullptr), nullptr, f, {}};
            seen += "." + f->name;
            return walk(expr.steps, 1, out, seen, error);
        }
    }
    Object* instance = liveInstance(*world.engine, type, error);
    if (!instance) return false;
    out = Place{Value(instance)};
    return walk(expr.steps, 0, out, seen, error);
}

}  // namespace

// Components are counted one by one: an object carrying two of the class adds two.
int liveCount(const Engine& engine, const TypeInfo& type) {
    return static_cast<int>(liveOfClass(engine, type).size());
}

bool evaluate(const Expr& expr, const World& world, Place& out, std::string& error) {
    // Cleared first, so nothing from an earlier evaluation remains. A state form fills in the
    // value alone, which leaves the field null and makes assign() refuse it.
    out = Place{};
    if (expr.kind == ExprKind::State) return expr.form->read(expr, world, out.value, error);
    return evaluatePath(expr, world, out, error);
}

// ---- writing --------------------------------------------------------------------------

namespace {

// The literal as the JSON it spells. A script has no other spelling of a text than its
// token, so a text field takes the token as written (`set Label.text 42` writes "42"); a
// quoted "[1, 2]" (an array written with spaces) reads as its array.
nlohmann::json writtenJson(const Literal& literal, Kind kind) {
    if (kind == Kind::String) return literal.text;
    const Value& v = literal.value;
    if (v.as<ValueList>() || literal.quoted) {
        // Only an array is accepted from the parse. A quoted "42" is valid JSON but no array, so
        // it falls through to the literal's own value, as does text that does not parse.
        nlohmann::json array;
        if (parseBoundedJson(literal.text, array) == JsonRead::Ok && array.is_array()) return array;
    }
    if (auto* b = v.as<bool>()) return *b;
    if (auto* i = v.as<int>()) return *i;
    if (auto* f = v.as<float>()) return *f;
    if (auto* s = v.as<std::string>()) return *s;
    // A literal holding none of these becomes JSON null, which convertWritten() takes as clearing
    // a reference.
    return nullptr;
}

// Converts `written` (shown as `text` in messages) to a value of `type`: the plain kinds by
// the rule scene files follow, references by finding what they name in the running game.
bool convertWritten(const nlohmann::json& written, const std::string& text, const FieldType& type,
                    const World& world, Value& out, std::string& error) {
    // Each result handled in this switch returns, which leaves the code below to references, lists
    // and kinds that cannot be written.
    if (isPlainKind(type.kind)) {
        switch (convertValue(type.kind, written, out)) {
            case Conversion::Ok:
                return true;
            case Conversion::WrongKind:
                error = "wants " + wantedText(type.kind) + ", got '" + text + "'";
                return false;
            case Conversion::OutOfRange:
                // Numbers that may reach the physics stay in a range it can take.
                error = "wants " + saneNumberText() +
                        (type.kind == Kind::Float ? "" : " in each part") + ", got '" + text + "'";
                return false;
        }
    }
    auto wrong = [&]() {
        error = "wants " + wantedText(type.kind) + ", got '" + text + "'";
        return false;
    };
    switch (type.kind) {
        case Kind::ObjectRef: {
            // Clearing a reference looks nothing up, so it comes before the check for a running
            // engine.
            if (written.is_null()) return out = Value(static_cast<Object*>(nullptr)), true;
            if (!written.is_string()) return wrong();
            if (!needEngine(world, error)) return false;
            GameObject* object = findObject(*world.engine, written.get<std::string>(), error);
            if (!object) return false;
            out = Value(static_cast<Object*>(object));
            return true;
        }
        case Kind::AssetRef: {
            if (written.is_null()) return out = Value(static_cast<const Asset*>(nullptr)), true;
            if (!written.is_string()) return wrong();
            const std::string& name = written.get_ref<const std::string&>();
            // With no findAsset function in the world, every name is reported as an unknown asset.
            const Asset* asset = world.findAsset ? world.findAsset(name) : nullptr;
            if (!asset) {
                error = "no asset '" + name + "'";
                return false;
            }
            out = Value(asset);
            return true;
        }
        case Kind::List: {
            if (!written.is_array()) return wrong();
            // The elements go through this same function with the list's element kind and target,
            // so a list of references finds each one by name. The result is built apart and stored
            // at the end: if the third of three elements fails, `out` is left untouched.
            FieldType element{type.element, type.target};
            ValueList converted;
            for (const nlohmann::json& e : written) {
                Value c;
                // A string element is shown in messages without the quotes that dump() would put
                // around it.
                if (!convertWritten(e, e.is_string() ? e.get<std::string>() : e.dump(), element,
                                    world, c, error))
                    return false;
                converted.push_back(std::move(c));
            }
            out = Value(std::move(converted));
            return true;
        }
        default:
            break;
    }
    error = "cannot write " + wantedText(type.kind);
    return false;
}

}  // namespace

bool literalFor(const Literal& literal, const FieldType& type, const World& world, Value& out,
                std::string& error) {
    return convertWritten(writtenJson(literal, type.kind), literal.text, type, world, out, error);
}

bool assign(const Expr& expr, const Literal& value, const World& world, std::string& error) {
    // Everything that can be checked is checked before the single set() call at the end, so an
    // assignment that fails on the way leaves the field as it was.
    Place place;
    if (!evaluate(expr, world, place, error)) return false;
    if (!place.field) {
        error = expr.text + " is not a field or property";
        return false;
    }
    if (!place.field->writable) {
        error = expr.text + ": '" + place.field->name + "' is read-only";
        return false;
    }
    // The type of the spot being written, inside the field's value.
    FieldType spot = place.field->type;
    // For a list of vectors written at [2].y, the inner steps are {2, -1} and {-1, 1}: the type
    // goes from the list to its element and then to Float.
    for (const Place::Inner& step : place.inner)
        spot = step.index >= 0 ? FieldType{spot.element, spot.target} : FieldType{Kind::Float};
    Value written;
    if (!literalFor(value, spot, world, written, error)) {
        error = expr.text + " " + error;
        return false;
    }
    if (!place.inner.empty()) {
        // set() takes the whole value, so the field is read again and only the spot is changed:
        // writing 5 to y of (1, 2, 3) sets (1, 5, 3).
        Value whole = place.field->get(place.owner);
        // Descend to the spot, keeping the way back.
        std::vector<Value*> way{&whole};
        // Stops before the last step. The steps passed here are all list indexes, because a part
        // is a single number with nothing below it and can only come last.
        for (std::size_t k = 0; k + 1 < place.inner.size(); ++k) {
            auto* list = std::get_if<ValueList>(&way.back()->data);
            way.push_back(&(*list)[place.inner[k].index]);
        }
        const Place::Inner& lastStep = place.inner.back();
        if (lastStep.index >= 0) {
            (*std::get_if<ValueList>(&way.back()->data))[lastStep.index] = written;
        } else {
            // The part was converted as a plain Float, without regard to what a colour allows: 1.5
            // can get this far and is turned down here, while 0 and 1 pass.
            float x = 0;
            written.toFloat(x);
            // A channel keeps to the rule of the whole colour.
            if (way.back()->as<Color>() && (x < 0 || x > 1)) {
                error = expr.text + " wants a colour channel 0..1, got '" + value.text + "'";
                return false;
            }
            setPart(*way.back(), lastStep.part, x);
        }
        // Moved only now, because the pointers in `way` lead into `whole` and the write above goes
        // through them.
        written = std::move(whole);
    }
    // The field itself has the last word. The message shows the whole value offered, even when the
    // script wrote only one part of it.
    if (!place.field->set(place.owner, written)) {
        error = expr.text + ": '" + place.field->name + "' refused " + toJson(written);
        return false;
    }
    return true;
}

bool findOperation(const Expr& expr, const World& world, Object*& target,
                   const OperationInfo*& operation, std::string& error) {
    // Cleared first, so both are null whenever the result is false.
    target = nullptr;
    operation = nullptr;
    // The operation is the last name of the path, so a state form, a bare class or a path ending
    // in an index has none to offer.
    if ((expr.kind != ExprKind::Path && expr.kind != ExprKind::ObjectPath) || expr.steps.empty() ||
        expr.steps.back().isIndex()) {
        error = "call wants Class.Operation, got '" + expr.text + "'";
        return false;
    }
    // The steps before the operation are evaluated as an ordinary path. For Class.Operation none
    // are left, and the class's live instance is the target; with more steps, the target is what
    // they lead to.
    Expr head = expr;
    head.steps.pop_back();
    Place place;
    if (!evaluate(head, world, place, error)) return false;
    auto* object = place.value.as<Object*>();
    if (!object || !*object) {
        error = expr.text + ": the target is " + (object ? "empty (null)" : describe(place.value));
        return false;
    }
    const std::string& name = expr.steps.back().name;
    if (const TypeInfo* type = registry().typeOf(**object)) {
        // An operation of the object reached wins, so the components around it are searched only
        // when it has none of that name.
        if ((operation = type->operation(name))) {
            target = *object;
            return true;
        }
    }
    // Like properties: an object (or a component's object) whose one component has the
    // operation answers with it.
    auto* owner = dynamic_cast<GameObject*>(*object);
    if (!owner) owner = &static_cast<Component&>(**object).gameObject();
    std::vector<Component*> having;
    for (Component* c : componentsOf(*owner)) {
        const TypeInfo* type = registry().typeOf(*c);
        if (type && type->operation(name)) having.push_back(c);
    }
    // The target becomes the component that has the operation, not the object the script named.
    // Two or more are a clash even when one is the transform, which steps aside only for fields.
    if (having.size() == 1) {
        target = having.front();
        operation = registry().typeOf(*target)->operation(name);
        return true;
    }
    error = expr.text + ": " + describe(**object) +
            (having.empty() ? " has no operation '" + name + "'"
                            : " has " + std::to_string(having.size()) +
                                  " components with the operation '" + name + "'");
    return false;
}

}  // namespace rl::driver
