// Malformed scene texts: each error names the file, the line, the key and what was wanted.
#include "tests/engine/scene/BadSceneCase.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

// Ten points without the outer brackets or a trailing comma, so that the user of the macro
// supplies both. It is a macro and not a constant because the compiler joins neighbouring string
// literals, which it cannot do with a pointer. The coordinates do not matter; one point means one
// copy in a row of instances.
#define TEN_POINTS "[0, 0], [0, 0], [0, 0], [0, 0], [0, 0], [0, 0], [0, 0], [0, 0], [0, 0], [0, 0]"
#define HUNDRED_POINTS                                                                         \
    TEN_POINTS ", " TEN_POINTS ", " TEN_POINTS ", " TEN_POINTS ", " TEN_POINTS ", " TEN_POINTS \
               ", " TEN_POINTS ", " TEN_POINTS ", " TEN_POINTS ", " TEN_POINTS

// Most cases put one object "Btn" on line 2 and the bad value on line 3.
const BadCase kBadCases[] = {
    {"syntax error", "{\"objects\": [\n {\"name\": \"Btn\",\n }\n]}", 3, "name",
     "syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"key given twice", "{\"objects\": [\n {\"name\": \"Btn\",\n  \"name\": \"Other\"}]}", 3,
     "name", "the key appears twice in one object"},
    {"not an object", "[1, 2]", 1, "",
     "a scene file holds one object with \"assets\", \"templates\" and \"objects\""},
    {"unknown top-level key", "{\n \"object\": []}", 2, "object",
     "unknown key; a scene file has \"assets\", \"templates\" and \"objects\""},
    {"unknown object key", "{\"objects\": [\n {\"name\": \"Btn\",\n  \"colour\": 1}]}", 3, "colour",
     "Btn: unknown key of an object (name, tag, layer, active, position, rotation, scale, "
     "components, children, instance)"},
    {"layer out of range", "{\"objects\": [\n {\"name\": \"Btn\",\n  \"layer\": 40}]}", 3, "layer",
     "Btn: key 'layer' wants an integer 0..31"},
    {"bad position", "{\"objects\": [\n {\"name\": \"Btn\",\n  \"position\": [1]}]}", 3, "position",
     "Btn: key 'position' wants a 3D vector [x, y, z]"},
    {"unknown class",
     "{\"objects\": [\n {\"name\": \"Btn\",\n  \"components\": [{\"type\": \"Buton\"}]}]}", 3,
     "type", "Btn: unknown class 'Buton'"},
    {"transform as a component",
     "{\"objects\": [\n {\"name\": \"Btn\",\n  \"components\": [{\"type\": \"Transform\"}]}]}", 3,
     "type",
     "Btn: every object has its transform; give position, rotation and scale on the object"},
    {"unknown field",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"cont\": 1}]}]}",
     3, "cont", "Btn: Probe has no field 'cont'"},
    {"wrong type",
     "{\"objects\": [\n {\"name\": \"ReloadButton\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"flag\": 1}]}]}",
     3, "flag", "ReloadButton: field 'flag' of Probe wants a boolean"},
    {"integer wanted",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"count\": 1.5}]}]}",
     3, "count", "Btn: field 'count' of Probe wants an integer"},
    {"colour out of range",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"tint\": [1, 2, 0]}]}]}",
     3, "tint", "Btn: field 'tint' of Probe wants a colour [r, g, b, a] with channels 0..1"},
    {"bad list element",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"numbers\": [1,\n 2.5]}]}]}",
     4, "numbers", "Btn: element 1 of field 'numbers' of Probe wants an integer"},
    {"list wanted",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"partners\": \"Btn\"}]}]}",
     3, "partners", "Btn: field 'partners' of Probe wants a list of object references"},
    {"class-wide field",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"shared\": 1}]}]}",
     3, "shared", "Btn: field 'shared' of Probe is class-wide; a scene sets fields of instances"},
    {"unknown asset kind", "{\"assets\": {\n \"Star\": {\n  \"kind\": \"sprit\"}}}", 3, "kind",
     "asset 'Star': unknown asset kind 'sprit'"},
    {"asset refused by its kind",
     "{\"assets\": {\n \"Star\": {\"kind\": \"icon\",\n  \"size\": \"big\"}}}", 3, "size",
     "asset 'Star': 'size' must be a number"},
    {"unknown asset",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"icon\": \"Star\"}]}]}",
     3, "icon", "no asset named 'Star'"},
    {"unknown template",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"spawn\": \"Car9\"}]}]}",
     3, "spawn", "no template named 'Car9'"},
    {"template that is no object", "{\"templates\": {\n \"Car\": 3}}", 2, "Car",
     "template 'Car' wants an object, or \"@file\" naming a template file"},
    {"unknown name",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"target\": \"Eg\"}]}]}",
     3, "target", "no object named 'Eg' in the scene"},
    {"unknown path",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"target\": \"Btn/Label\"}]}]}",
     3, "target", "no object at 'Btn/Label' in the scene"},
    {"ambiguous name",
     "{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"Dup\"}]},\n"
     " {\"name\": \"B\", \"children\": [{\"name\": \"Dup\"}], \"components\": [{\"type\": "
     "\"Probe\",\n  \"target\": \"Dup\"}]}]}",
     3, "target", "2 objects are named 'Dup' in the scene; give the path from the root"},
    {"missing component",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"partner\": \"Btn\"}]}]}",
     3, "partner", "'Btn' has no Partner"},
    {"missing second component",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Partner\"}, "
     "{\"type\": \"Probe\",\n  \"partner\": \"Btn#Partner[1]\"}]}]}",
     3, "partner", "'Btn' has no Partner[1]"},
    {"component of the wrong class",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"partner\": \"Btn#Probe\"}]}]}",
     3, "partner", "'Btn#Probe' is a Probe; Btn: field 'partner' of Probe wants a Partner"},
    {"unknown class in a reference",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"partner\": \"Btn#Partnr\"}]}]}",
     3, "partner", "unknown class 'Partnr' in 'Btn#Partnr'"},
    {"call to an unknown operation",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\", \"onDone\": "
     "{\"target\": \"Btn\",\n  \"operation\": \"Pok\"}}]}]}",
     3, "operation", "'Btn' has no component with operation 'Pok'"},
    {"call with a wrong argument",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Partner\"}, {\"type\": "
     "\"Probe\", \"onDone\": {\"target\": \"Btn#Partner\", \"operation\": \"Add\",\n"
     "  \"argument\": true}}]}]}",
     3, "argument", "operation 'Add' wants an integer argument"},
    {"call argument to an operation without one",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\", \"onDone\": "
     "{\"target\": \"Btn#Probe\", \"operation\": \"Poke\",\n  \"argument\": 1}}]}]}",
     3, "argument", "operation 'Poke' takes no argument"},
    {"path inside a template",
     "{\"templates\": {\"Car\": {\"name\": \"Car\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"target\": \"Car/Bdy\"}], \"children\": [{\"name\": \"Body\"}]}}}",
     2, "target", "no object at 'Car/Bdy' in template 'Car'"},
    {"name neither in the template nor in the scene",
     "{\"templates\": {\"Car\": {\"name\": \"Car\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"target\": \"Garage\"}]}},\n \"objects\": [{\"name\": \"Garag\"}]}",
     2, "target", "no object named 'Garage' in template 'Car' or in the scene"},
    // Instances and paths: the template "T" is an object "T" with a Probe and a child "Kid".
    {"instance of a missing template",
     "{\"objects\": [\n {\"name\": \"Coin1\",\n  \"instance\": \"Coyn\"}]}", 3, "instance",
     "Coin1: no template named 'Coyn'"},
    {"override of a missing child",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"children\": [{\"name\": \"Kid\"}]}},\n"
     " \"objects\": [{\"name\": \"A\", \"instance\": \"T\", \"override\": {\n  \"Kdi\": {}}}]}",
     3, "Kdi", "A (instance of 'T'): template 'T' has no object at 'Kdi'"},
    {"override of every child of an object without children",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"children\": [{\"name\": \"Kid\"}]}},\n"
     " \"objects\": [{\"name\": \"A\", \"instance\": \"T\", \"override\": {\n  \"Kid/*\": {}}}]}",
     3, "Kid/*", "A (instance of 'T'): 'Kid' of template 'T' has no children"},
    {"override of every child below a missing one",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"children\": [{\"name\": \"Kid\"}]}},\n"
     " \"objects\": [{\"name\": \"A\", \"instance\": \"T\", \"override\": {\n  \"Kdi/*\": {}}}]}",
     3, "Kdi/*", "A (instance of 'T'): template 'T' has no object at 'Kdi'"},
    {"override of a component the template lacks",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"components\": [{\"type\": \"Probe\"}]}},\n"
     " \"objects\": [{\"name\": \"A\", \"instance\": \"T\", \"set\": {\n  \"Partner\": {}}}]}",
     3, "Partner", "A (instance of 'T'): 'T' of the template has no Partner"},
    {"override of a field the class lacks",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"components\": [{\"type\": \"Probe\"}]}},\n"
     " \"objects\": [{\"name\": \"A\", \"instance\": \"T\", \"set\": {\"Probe\": {\n"
     "  \"cont\": 2}}}]}",
     3, "cont", "A (instance of 'T'): Probe has no field 'cont'"},
    {"override of the wrong type",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"components\": [{\"type\": \"Probe\"}]}},\n"
     " \"objects\": [{\"name\": \"A\", \"instance\": \"T\", \"set\": {\"Probe\": {\n"
     "  \"flag\": 2}}}]}",
     3, "flag", "A: field 'flag' of Probe wants a boolean"},
    {"instances in a cycle",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"children\": [{\"instance\": \"U\"}]},\n"
     "  \"U\": {\"name\": \"U\", \"children\": [{\"name\": \"Deep\",\n"
     "   \"instance\": \"T\"}]}}}",
     3, "instance", "template 'T' is an instance of itself: T -> U -> T"},
    {"components added to an instance",
     "{\"templates\": {\"T\": {\"name\": \"T\"}},\n \"objects\": [{\"name\": \"A\", "
     "\"instance\": \"T\",\n  \"components\": []}]}",
     3, "components",
     "A (instance of 'T'): an instance has its template's components; change their fields with "
     "\"set\""},
    {"unknown key of an override",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"children\": [{\"name\": \"Kid\"}]}},\n"
     " \"objects\": [{\"name\": \"A\", \"instance\": \"T\", \"override\": {\"Kid\": {\n"
     "  \"children\": []}}}]}",
     3, "children",
     "A (instance of 'T'): unknown key of an override (name, tag, layer, active, position, "
     "rotation, scale, set)"},
    {"row of copies without numbers",
     "{\"templates\": {\"T\": {\"name\": \"T\"}},\n \"objects\": [{\"name\": \"A\", "
     "\"instance\": \"T\",\n  \"positions\": [[0, 1]]}]}",
     3, "positions",
     "A (instance of 'T'): a row of copies wants a \"name\" with {} for their numbers"},
    // Tables of instances: "T" is an object "T" with a Probe.
    {"row of a table with too few values",
     "{\"templates\": {\"T\": {\"name\": \"T\"}},\n \"objects\": [{\"name\": \"A{}\", "
     "\"columns\": [\"instance\", \"position\"], \"rows\": [\n  [\"T\", [0, 1]],\n  [\"T\"]]}]}",
     4, "rows", "A{}: row 1 wants 2 values (instance, position)"},
    {"value of a row of the wrong type",
     "{\"templates\": {\"T\": {\"name\": \"T\"}},\n \"objects\": [{\"name\": \"A{}\", "
     "\"columns\": [\"instance\", \"position\"], \"rows\": [\n  [\"T\", [0, 1]],\n  [\"T\", 5]]}]}",
     4, "position", "A1 (instance of 'T'): key 'position' wants a 3D vector [x, y, z]"},
    {"row naming a missing template",
     "{\"templates\": {\"T\": {\"name\": \"T\"}},\n \"objects\": [{\"name\": \"A{}\", "
     "\"columns\": [\"instance\"], \"rows\": [\n  [\"T\"],\n  [\"U\"]]}]}",
     4, "instance", "A1: no template named 'U'"},
    {"table setting a field its template lacks",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"components\": [{\"type\": \"Probe\"}]}},\n"
     " \"objects\": [{\"name\": \"A{}\", \"instance\": \"T\", \"columns\": [\"position\"],\n"
     "  \"set\": {\"Probe\": {\"cont\": 2}}, \"rows\": [\n  [[0, 1]]]}]}",
     3, "cont", "A0 (instance of 'T'): Probe has no field 'cont'"},
    {"column that is no key of an instance",
     "{\"objects\": [{\"name\": \"A{}\", \"instance\": \"T\", \"columns\": [\"position\",\n"
     "  \"set\"], \"rows\": []}]}",
     2, "columns",
     "A{}: a column names a key of an instance (instance, name, tag, layer, active, position, "
     "rotation, scale)"},
    {"column given on the table too",
     "{\"objects\": [{\"name\": \"A{}\", \"position\": [0, 0], \"instance\": \"T\",\n"
     "  \"columns\": [\"position\"], \"rows\": []}]}",
     2, "columns", "A{}: key 'position' is given twice"},
    {"table without numbers or names",
     "{\"objects\": [\n {\"name\": \"A\", \"instance\": \"T\", \"columns\": [\"position\"],\n"
     "  \"rows\": []}]}",
     2, "rows", "A: a table wants a \"name\" with {} for their numbers, or a \"name\" column"},
    {"table without a template",
     "{\"objects\": [\n {\"name\": \"A{}\", \"columns\": [\"position\"],\n  \"rows\": []}]}", 2,
     "rows", "A{}: a table wants an \"instance\" key or column"},
    {"table without columns",
     "{\"objects\": [\n {\"name\": \"A{}\", \"instance\": \"T\",\n  \"rows\": []}]}", 2, "columns",
     "A{}: a table wants \"columns\": the keys its rows give, in order"},
    {"instances that multiply past the bound",
     "{\"templates\": {\"T0\": {\"name\": \"T0\"},\n"
     "  \"T1\": {\"name\": \"T1\", \"children\": [{\"instance\": \"T0\", \"name\": \"a{}\", "
     "\"positions\": [" HUNDRED_POINTS "]}]},\n"
     "  \"T2\": {\"name\": \"T2\", \"children\": [{\"instance\": \"T1\", \"name\": \"b{}\", "
     "\"positions\": [" HUNDRED_POINTS "]}]},\n"
     "  \"T3\": {\"name\": \"T3\", \"children\": [{\"name\": \"c{}\",\n"
     "   \"instance\": \"T2\", \"positions\": [" HUNDRED_POINTS "]}]}}}",
     5, "instance", "c{} (instance of 'T2'): the copies make more than 200000 objects"},
    {"relative path to nothing",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"target\": \"./Label\"}]}]}",
     3, "target", "no object at './Label' below 'Btn'"},
    {"relative path above a root of the scene",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"target\": \"../..\"}]}]}",
     3, "target", "'../..' reaches above 'Btn', a root of the scene"},
    {"relative path above the root of a template",
     "{\"templates\": {\"T\": {\"name\": \"T\", \"children\": [{\"name\": \"Kid\",\n"
     "  \"components\": [{\"type\": \"Probe\",\n   \"target\": \"../../Bank\"}]}]}}}",
     3, "target", "'../../Bank' reaches above 'T', the root of template 'T'"},
    {"relative path up to nothing",
     "{\"objects\": [\n {\"name\": \"Btn\", \"children\": [{\"name\": \"Kid\", \"components\": [\n"
     "  {\"type\": \"Probe\", \"target\": \"../Label\"}]}]}]}",
     3, "target", "no object at '../Label' from 'Btn/Kid'"},
    {"path with too few points",
     "{\"assets\": {\n \"Hill\": {\"kind\": \"path\",\n  \"points\": [[0, 1]]}}}", 3, "points",
     "asset 'Hill': 'points' wants a list of two or more [x, y]"},
    {"profile without a step",
     "{\"assets\": {\n \"Hill\": {\"kind\": \"path\", \"heights\": [0, 1]}}}", 2, "Hill",
     "asset 'Hill': 'step' wants a number above 0 (or give \"points\")"},
    {"points naming no path",
     "{\"objects\": [\n {\"name\": \"Btn\", \"components\": [{\"type\": \"Probe\",\n"
     "  \"points\": \"Hil\"}]}]}",
     3, "points",
     "Btn: field 'points' of Probe wants a list of points or the name of a path asset; no path "
     "named 'Hil'"},
};

// Joins the scene fixture with a BadCase parameter, so that a row of the table runs as a test of
// its own and one failing row does not hide the others. A row gives a label, the scene text, the
// line, the key and the message, in that order. The line breaks written as \n inside the text
// decide the expected line, so moving one means changing the number too.
class BadSceneTest : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, NamesFileLineKeyAndWhatWasWanted) {
    // Messages name the object as it will be called, not as it is written. In "row naming a
    // missing template" the table is "A{}" and its second row is at fault; rows count from 0, so
    // the message says "A1". A fault of the table itself keeps the braces, as in "A{}: row 1 wants
    // 2 values". Where the template is known, most messages about an instance add "(instance of
    // 'T')" after the name.
    expectReported(GetParam());
}

// TEST_P alone runs nothing; this line makes one test for a row of kBadCases. Without caseName the
// tests would be numbered, and inserting a row would rename those after it. GoogleTest accepts
// letters, digits and underscores in such a name and wants no name twice, while the labels contain
// spaces, so a label cannot serve unchanged.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneTest, ::testing::ValuesIn(kBadCases), caseName);

// Pins the complete text of one error, with its punctuation, while the table gives file, line, key
// and message as separate parts. A change to the layout of the text has to be made here as well.
TEST_F(SceneTest, ErrorTextReadsFileLineKeyMessage) {
    SceneParseResult result = parseScene(
        "{\"objects\": [{\"name\": \"GameManager\", \"components\": [{\"type\": \"Probe\",\n"
        "  \"target\": \"Eg\"}]},\n {\"name\": \"Egg\"}]}",
        "content/game.scene.json");
    // Stops here if the scene loads after all, since the error text below has a meaning for a
    // failed load.
    ASSERT_FALSE(result);
    // The parts come as path, line, key and message. This message has no "GameManager:" in front,
    // unlike those about a field's type: a failed lookup speaks of the name that was looked for,
    // and the line and key lead to the field.
    EXPECT_EQ(result.error.what(),
              "content/game.scene.json:2: key 'target': no object named 'Eg' in the scene");
}

// Counting can go wrong in both directions: a comment that is skipped without its line breaks
// makes the number too low, and a character read ahead after a number and then put back can be
// counted twice and make it too high. The text has a block comment over two lines, a comment at
// the end of a line, and the numbers 3, 2 and 1.5 near line ends, all before the one wrong value.
TEST_F(SceneTest, LinesCountPastCommentsAndNumbersAtLineEnds) {
    SceneParseResult result = parseScene(R"({
  /* a block comment
     over two lines */
  "objects": [
    {"name": "Btn", // the button
     "layer": 3,
     "components": [{"type": "Probe", "count": 2,
        "speed": 1.5,
        "flag": "yes"}]}
  ]
})",
                                         "test.scene.json");
    // The string "yes" where a boolean belongs has to fail the load; the comments by themselves
    // are accepted and must not be what fails it.
    ASSERT_FALSE(result);
    // Leaving out the break inside the block comment would give 8, and counting one break twice
    // would give 10, so a single slip in either direction shows.
    EXPECT_EQ(result.error.line, 9);
    // Confirms that the line belongs to the intended fault: the layer, the count and the speed
    // before it are valid, so an error on one of those keys would mean that a good value was
    // refused.
    EXPECT_EQ(result.error.key, "flag");
}

}  // namespace
}  // namespace scenetest
