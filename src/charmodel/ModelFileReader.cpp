/*
 * Parses a model file's JSON text into a ModelDescription whose ids have become vector indices, or
 * logs an error and returns nothing. Reader goes through the sections in a fixed order, because
 * later ones need what earlier ones leave behind: the canvas sets the reach for coordinates,
 * parameters and deformers fill the id maps, and motions fill the name set. The helpers before it
 * fetch or check single values, most of them taking a text that says where in the file the value
 * sits. A failed check throws a Refusal that unwinds to ModelFileReader::Read, so callers never
 * get a half-read model.
 */
#include "charmodel/ModelFileReader.h"

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace charmodel {

namespace {

using Json = nlohmann::json;

constexpr int SupportedVersion = 1;
// 32 shifted left by 20 bits is 33554432 bytes. The size is tested before parsing, so a larger
// text costs no parse.
constexpr std::size_t MaxFileBytes = 32u << 20;
constexpr float MaxCanvasSide = 1000;
constexpr float MaxPixelsPerUnit = 10000;
// Multiplied by the longer canvas side: a canvas of 4 by 6 allows coordinates from -60 to 60 on
// each axis.
constexpr float ReachInCanvases = 10;  // how far from the root any coordinate may lie
constexpr std::size_t MaxParameters = 1024;
constexpr std::size_t MaxDeformers = 1024;
constexpr std::size_t MaxDrawables = 1024;
// Two keying parameters can therefore ask for up to 64 * 64 = 4096 forms in one deformer.
constexpr std::size_t MaxKeysPerParameter = 64;
// Per axis, so a warp form holds at most 2 * 17 * 17 = 578 floats.
constexpr int MaxWarpCells = 16;
constexpr std::size_t MinMeshVertices = 3;
constexpr std::size_t MaxMeshVertices = 4096;
constexpr std::size_t MaxChains = 32;
constexpr std::size_t MinChainPoints = 2;
constexpr std::size_t MaxChainPoints = 16;
constexpr std::size_t MaxMotions = 256;
constexpr std::size_t MaxCurveKeys = 10000;
constexpr float MaxMotionLength = 3600;
constexpr std::size_t MaxPolygonPoints = 64;
constexpr std::size_t MaxListEntries = 1024;  // inputs, outputs, curves, look-at bindings, hit shapes

// Thrown while reading; Read turns it into the log line.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn lets callers use a looked-up value right after the check, and lets functions such
// as Blend end here without returning anything.
[[noreturn]] void Refuse(const std::string& reason) { throw Refusal(reason); }

// The result refers into the parsed document, so it must not outlive the root passed to
// Reader::Read. The object check comes first so that the message names the value with the wrong
// type, not a missing key.
const Json& Member(const Json& object, const char* key, const std::string& where) {
    if (!object.is_object()) Refuse(where + " is not an object");
    const auto found = object.find(key);
    if (found == object.end()) Refuse(where + " has no \"" + key + "\"");
    return *found;
}

// A value that is not an object has no members for find, so it gives null just like an absent key.
// Callers that must tell the two apart check the type themselves. A key written with a JSON null
// counts as present and is then refused by the type check of its reader.
const Json* Optional(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

float Number(const Json& value, const std::string& where) {
    if (!value.is_number()) Refuse(where + " is not a number");
    const double number = value.get<double>();
    // Tested as a double, before narrowing, so the float conversion below starts from a value of
    // at most 1e9 in size.
    if (!std::isfinite(number) || std::fabs(number) > 1e9) Refuse(where + " is not a finite number");
    return static_cast<float>(number);
}

// Both ends are allowed. The comparison is made in float, the type of the bounds, so a file value
// of 0.001 passes a lower bound of 1e-3f.
float NumberIn(const Json& value, float low, float high, const std::string& where) {
    const float number = Number(value, where);
    if (number < low || number > high) Refuse(fmt::format("{} is {} (must be {}..{})", where, number, low, high));
    return number;
}

// Only an absent key gives the fallback; a value of the wrong type is still refused.
float OptionalNumber(const Json& object, const char* key, float fallback, const std::string& where) {
    const Json* value = Optional(object, key);
    return value ? Number(*value, where + "." + key) : fallback;
}

// A number written as 3.0 is parsed as floating point and refused here, though Number would take
// it. The accepted range fits an int.
int Integer(const Json& value, const std::string& where) {
    if (!value.is_number_integer()) Refuse(where + " is not an integer");
    const auto number = value.get<long long>();
    if (number < -1000000 || number > 1000000) Refuse(where + " is out of range");
    return static_cast<int>(number);
}

std::string String(const Json& value, const std::string& where) {
    if (!value.is_string()) Refuse(where + " is not a string");
    return value.get<std::string>();
}

std::string Id(const Json& object, const std::string& where) {
    std::string id = String(Member(object, "id", where), where + ".id");
    if (id.empty()) Refuse(where + ".id is empty");
    return id;
}

// Hands back the value it checked, so a call can stand directly in a range-for: the reference
// points into the document, not at a temporary. Both size limits are inclusive.
const Json& Array(const Json& value, std::size_t minimum, std::size_t maximum, const std::string& where) {
    if (!value.is_array()) Refuse(where + " is not a list");
    if (value.size() < minimum || value.size() > maximum)
        Refuse(fmt::format("{} has {} entries (must be {}..{})", where, value.size(), minimum, maximum));
    return value;
}

engine::Color ColorValue(const Json& value, const std::string& where) {
    std::string text = String(value, where);
    // Drops one leading # at most, so a second one fails the hex test. An empty text passes that
    // test but fails the size test below. Eight digits are accepted besides the six that the
    // message shows.
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    const bool hex = text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!hex || (text.size() != 6 && text.size() != 8)) Refuse(where + " is not a colour like \"#RRGGBB\"");
    return engine::Color::FromHex(text);
}

// Turns ids into indices and checks every coordinate against the canvas.
class Reader {
public:
    explicit Reader(std::string folder) : folder_(std::move(folder)) {}

    // Call it once per Reader: the result is moved out at the end, while the maps and the name set
    // keep their entries.
    ModelDescription Read(const Json& root) {
        if (!root.is_object()) Refuse("the file is not a JSON object");
        model_.version = Integer(Member(root, "version", "the file"), "version");
        // Checked before the other sections, so a file with another version is refused for that
        // reason and not for some member that differs.
        if (model_.version != SupportedVersion) Refuse(fmt::format("version {} is not supported", model_.version));
        ReadCanvas(Member(root, "canvas", "the file"));
        ReadParameters(Member(root, "parameters", "the file"));
        if (const Json* deformers = Optional(root, "deformers")) ReadDeformers(*deformers);
        ReadDrawables(Member(root, "drawables", "the file"));
        if (const Json* physics = Optional(root, "physics")) ReadPhysics(*physics);
        if (const Json* lookAt = Optional(root, "lookAt")) ReadLookAt(*lookAt);
        if (const Json* motions = Optional(root, "motions")) ReadMotions(*motions);
        if (const Json* initial = Optional(root, "initialState")) {
            model_.initialState = String(*initial, "initialState");
            // The names come from ReadMotions, so this must follow it. Without motions every
            // initialState is refused, the empty string included; leaving the key out is the way
            // to have none.
            if (!motionNames_.contains(model_.initialState))
                Refuse("initialState \"" + model_.initialState + "\" is not a motion");
        }
        if (const Json* hitShapes = Optional(root, "hitShapes")) ReadHitShapes(*hitShapes);
        // model_ is a member, so a plain return would copy it.
        return std::move(model_);
    }

private:
    void ReadCanvas(const Json& canvas) {
        model_.canvasSize.x = NumberIn(Member(canvas, "width", "canvas"), 1e-3f, MaxCanvasSide, "canvas.width");
        model_.canvasSize.y = NumberIn(Member(canvas, "height", "canvas"), 1e-3f, MaxCanvasSide, "canvas.height");
        model_.pixelsPerUnit =
            NumberIn(Member(canvas, "pixelsPerUnit", "canvas"), 1e-3f, MaxPixelsPerUnit, "canvas.pixelsPerUnit");
        // Must be set before the first call to Point. While it is still 0, only the origin would
        // pass.
        reach_ = ReachInCanvases * std::max(model_.canvasSize.x, model_.canvasSize.y);
    }

    // Also used for sizes, offsets from the root and gravity, so the reach limits those as well.
    // Each axis is tested on its own and the limit itself is allowed.
    engine::Vector2 Point(const Json& value, const std::string& where) const {
        if (!value.is_array() || value.size() != 2) Refuse(where + " is not a point [x, y]");
        const engine::Vector2 point{Number(value[0], where), Number(value[1], where)};
        if (std::fabs(point.x) > reach_ || std::fabs(point.y) > reach_) Refuse(where + " lies far outside the canvas");
        return point;
    }

    int ParameterRef(const Json& value, const std::string& where) const {
        const std::string id = String(value, where);
        const auto found = parameterIndex_.find(id);
        if (found == parameterIndex_.end()) Refuse(where + " names unknown parameter \"" + id + "\"");
        return found->second;
    }

    // Used for drawables, once the deformers are in their final order. A missing or empty parent
    // means the root. ReadDeformers cannot use it for its own list, because a parent there may
    // come later in the file.
    int DeformerRef(const Json& object, const std::string& where) const {
        const Json* parent = Optional(object, "parent");
        if (!parent) return -1;
        const std::string id = String(*parent, where + ".parent");
        if (id.empty()) return -1;
        const auto found = deformerIndex_.find(id);
        if (found == deformerIndex_.end()) Refuse(where + " has unknown parent deformer \"" + id + "\"");
        return found->second;
    }

    void ReadParameters(const Json& list) {
        Array(list, 1, MaxParameters, "parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = fmt::format("parameters[{}]", i);
            ModelParameter parameter;
            parameter.id = Id(list[i], where);
            parameter.minimumValue = Number(Member(list[i], "min", where), where + ".min");
            parameter.maximumValue = Number(Member(list[i], "max", where), where + ".max");
            parameter.defaultValue = Number(Member(list[i], "default", where), where + ".default");
            // Equal limits are allowed and pin the parameter to one value. Keeping the default
            // inside them means the starting value set below is in range too.
            if (parameter.minimumValue > parameter.maximumValue || parameter.defaultValue < parameter.minimumValue ||
                parameter.defaultValue > parameter.maximumValue)
                Refuse(where + " (\"" + parameter.id + "\") needs min <= default <= max");
            parameter.value = parameter.defaultValue;
            // emplace does not replace an existing id, and its second result is then false. The
            // stored i is also the position in model_.parameters, since each entry that gets this
            // far adds exactly one.
            if (!parameterIndex_.emplace(parameter.id, static_cast<int>(i)).second)
                Refuse("parameter \"" + parameter.id + "\" is listed twice");
            model_.parameters.push_back(std::move(parameter));
        }
    }

    static DeformerType TypeOf(const std::string& name, const std::string& where) {
        static const std::map<std::string, DeformerType> types{{"translate", DeformerType::Translate},
                                                               {"rotate", DeformerType::Rotate},
                                                               {"scale", DeformerType::Scale},
                                                               {"opacity", DeformerType::Opacity},
                                                               {"warp", DeformerType::Warp}};
        const auto found = types.find(name);
        if (found == types.end()) Refuse(where + " has unknown type \"" + name + "\"");
        return found->second;
    }

    // Reads everything but the parent, which stays -1 until ReadDeformers sorts the list. Needs
    // parameterIndex_ filled, because the keys refer to parameters by id.
    Deformer ReadDeformer(const Json& entry, const std::string& where) const {
        Deformer deformer;
        deformer.id = Id(entry, where);
        deformer.type = TypeOf(String(Member(entry, "type", where), where + ".type"), where);
        if (const Json* pivot = Optional(entry, "pivot")) deformer.pivot = Point(*pivot, where + ".pivot");
        if (deformer.type == DeformerType::Warp) {
            const Json& rect = Member(entry, "rect", where);
            if (!rect.is_array() || rect.size() != 4) Refuse(where + ".rect is not [x, y, width, height]");
            // The rectangle is split into two pairs so that both get the checks in Point. Corner
            // and size are each held to the reach, so the far corner may lie at up to twice that
            // distance.
            const engine::Vector2 corner = Point(Json::array({rect[0], rect[1]}), where + ".rect");
            const engine::Vector2 size = Point(Json::array({rect[2], rect[3]}), where + ".rect");
            // Model::Warp divides by the width and the height.
            if (size.x <= 0 || size.y <= 0) Refuse(where + ".rect has no area");
            deformer.warpRect = {corner.x, corner.y, size.x, size.y};
            deformer.warpColumns = Integer(Member(entry, "columns", where), where + ".columns");
            deformer.warpRows = Integer(Member(entry, "rows", where), where + ".rows");
            // At least one cell per axis is needed, because Model::Warp takes columns - 1 and rows
            // - 1 as the last cell.
            if (deformer.warpColumns < 1 || deformer.warpColumns > MaxWarpCells || deformer.warpRows < 1 ||
                deformer.warpRows > MaxWarpCells)
                Refuse(fmt::format("{} needs 1..{} columns and rows", where, MaxWarpCells));
        }
        // Starts at 1 because a deformer without keys still needs one form, which then applies
        // unchanged. Keys multiply it: 3 keys on one parameter and 2 on the other need 6 forms.
        std::size_t formCount = 1;
        if (const Json* keyedBy = Optional(entry, "keyedBy")) {
            // Two is the limit because Model::BlendForm blends along two parameters at most.
            Array(*keyedBy, 0, 2, where + ".keyedBy");
            for (std::size_t k = 0; k < keyedBy->size(); ++k) {
                const std::string keyWhere = fmt::format("{}.keyedBy[{}]", where, k);
                const Json& key = (*keyedBy)[k];
                deformer.keyParameters.push_back(ParameterRef(Member(key, "param", keyWhere), keyWhere + ".param"));
                const Json& keys = Array(Member(key, "keys", keyWhere), 1, MaxKeysPerParameter, keyWhere + ".keys");
                std::vector<float> values;
                for (const Json& value : keys) {
                    values.push_back(Number(value, keyWhere + ".keys"));
                    // Model's FindSpan searches these keys by halving and divides by the gap
                    // between neighbours, so order matters and equal keys are refused. The test
                    // uses the stored floats, so two numbers that round to the same float count as
                    // equal.
                    if (values.size() > 1 && values[values.size() - 2] >= values.back())
                        Refuse(keyWhere + ".keys are not strictly ascending");
                }
                formCount *= values.size();
                deformer.keyValues.push_back(std::move(values));
            }
        }
        const Json& forms = Member(entry, "forms", where);
        if (!forms.is_array() || forms.size() != formCount)
            Refuse(fmt::format("{} needs {} forms, one per key combination", where, formCount));
        // Depends on the type and, for a warp, on columns and rows, so those must be read before
        // this. A warp of 2 by 1 cells needs 2 * 3 * 2 = 12 numbers per form.
        const std::size_t formSize = static_cast<std::size_t>(deformer.formSize());
        for (std::size_t f = 0; f < forms.size(); ++f) {
            const std::string formWhere = fmt::format("{}.forms[{}]", where, f);
            if (!forms[f].is_array() || forms[f].size() != formSize)
                Refuse(fmt::format("{} needs {} numbers", formWhere, formSize));
            std::vector<float> form;
            for (const Json& value : forms[f]) {
                const float number = Number(value, formWhere);
                // Rotate forms hold degrees, not lengths, so the canvas says nothing about them
                // and only the limit in Number applies.
                if (std::fabs(number) > reach_ && deformer.type != DeformerType::Rotate)
                    Refuse(formWhere + " reaches far outside the canvas");
                form.push_back(number);
            }
            deformer.forms.push_back(std::move(form));
        }
        return deformer;
    }

    // Parents first; unknown parents and cycles are refused.
    void ReadDeformers(const Json& list) {
        // Reads the entries in file order, then sweeps over them until each is placed after its
        // parent. If the file lists hand (parent arm) before arm, the first sweep skips hand and
        // places arm at 0, and the second places hand at 1. Parent names are kept apart until
        // then, since their final indices are not known yet.
        Array(list, 0, MaxDeformers, "deformers");
        std::vector<Deformer> read;
        std::vector<std::string> parents;
        std::map<std::string, std::size_t> byId;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = fmt::format("deformers[{}]", i);
            read.push_back(ReadDeformer(list[i], where));
            const Json* parent = Optional(list[i], "parent");
            parents.push_back(parent ? String(*parent, where + ".parent") : std::string());
            if (!byId.emplace(read.back().id, i).second) Refuse("deformer \"" + read.back().id + "\" is listed twice");
        }
        // Done before sorting, so that a sweep without progress can only mean a cycle.
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (!parents[i].empty() && !byId.contains(parents[i]))
                Refuse("deformer \"" + read[i].id + "\" has unknown parent \"" + parents[i] + "\"");
        }
        std::vector<bool> placed(read.size(), false);
        while (model_.deformers.size() < read.size()) {
            bool progress = false;
            for (std::size_t i = 0; i < read.size(); ++i) {
                if (placed[i]) continue;
                int parent = -1;
                if (!parents[i].empty()) {
                    const auto found = deformerIndex_.find(parents[i]);
                    // The parent is not placed yet, so this entry waits for a later sweep, or for
                    // its turn in this one if the parent comes first.
                    if (found == deformerIndex_.end()) continue;
                    parent = found->second;
                }
                read[i].parent = parent;
                // Stores the position in the sorted list, not i. Drawables find their parents
                // through this map, so the entry must be made before the push changes the size.
                deformerIndex_.emplace(read[i].id, static_cast<int>(model_.deformers.size()));
                model_.deformers.push_back(read[i]);
                placed[i] = true;
                progress = true;
            }
            // Another sweep would do the same again and never end. The loop condition guarantees
            // that something is still unplaced, so the loop below always reaches a Refuse.
            if (!progress) {
                for (std::size_t i = 0; i < read.size(); ++i)
                    if (!placed[i]) Refuse("deformer \"" + read[i].id + "\" is its own ancestor (a cycle of parents)");
            }
        }
    }

    void ReadQuad(const Json& quad, Drawable& drawable, const std::string& where) const {
        if (!quad.is_array() || quad.size() != 4) Refuse(where + ".quad is not [x, y, width, height]");
        const engine::Vector2 corner = Point(Json::array({quad[0], quad[1]}), where + ".quad");
        const engine::Vector2 size = Point(Json::array({quad[2], quad[3]}), where + ".quad");
        if (size.x <= 0 || size.y <= 0) Refuse(where + ".quad has no area");
        // Corners run counter-clockwise from the lower left, as y points up: [0, 0, 2, 1] gives
        // (0,0), (2,0), (2,1), (0,1). Texture coordinates start at the top, so the lower corners
        // get v = 1. The two triangles share the diagonal from corner 0 to corner 2; all three
        // lists must keep the same corner order.
        drawable.vertices = {corner, {corner.x + size.x, corner.y}, corner + size, {corner.x, corner.y + size.y}};
        drawable.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        drawable.triangles = {0, 1, 2, 0, 2, 3};
    }

    void ReadMesh(const Json& mesh, Drawable& drawable, const std::string& where) const {
        const Json& vertices =
            Array(Member(mesh, "vertices", where + ".mesh"), MinMeshVertices, MaxMeshVertices, where + ".mesh.vertices");
        // The vertex count serves as both minimum and maximum, which forces exactly one uv per
        // vertex.
        const Json& uvs = Array(Member(mesh, "uvs", where + ".mesh"), vertices.size(), vertices.size(), where + ".mesh.uvs");
        const Json& triangles =
            Array(Member(mesh, "triangles", where + ".mesh"), 3, 6 * MaxMeshVertices, where + ".mesh.triangles");
        // The upper limit above is 6 * 4096 = 24576 indices, or 8192 triangles; a count such as 7
        // would leave a triangle incomplete.
        if (triangles.size() % 3 != 0) Refuse(where + ".mesh.triangles is not a multiple of three");
        for (const Json& vertex : vertices) drawable.vertices.push_back(Point(vertex, where + ".mesh.vertices"));
        for (const Json& uv : uvs) {
            if (!uv.is_array() || uv.size() != 2) Refuse(where + ".mesh.uvs has an entry that is not [u, v]");
            drawable.uvs.push_back({NumberIn(uv[0], 0, 1, where + ".mesh.uvs"), NumberIn(uv[1], 0, 1, where + ".mesh.uvs")});
        }
        for (const Json& index : triangles) {
            const int vertex = Integer(index, where + ".mesh.triangles");
            // Compares with the file's vertex list, which has the same length as drawable.vertices
            // by now, so each stored index has both a vertex and a uv.
            if (vertex < 0 || vertex >= static_cast<int>(vertices.size()))
                Refuse(where + ".mesh.triangles has an index outside the vertices");
            drawable.triangles.push_back(vertex);
        }
    }

    void ReadDrawables(const Json& list) {
        Array(list, 1, MaxDrawables, "drawables");
        std::set<std::string> ids;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = fmt::format("drawables[{}]", i);
            const Json& entry = list[i];
            Drawable drawable;
            drawable.id = Id(entry, where);
            if (!ids.insert(drawable.id).second) Refuse("drawable \"" + drawable.id + "\" is listed twice");
            const std::string texture = String(Member(entry, "texture", where), where + ".texture");
            if (texture.empty()) Refuse(where + ".texture is empty");
            // A leading slash marks a path to keep as it is. Others are taken from the model's
            // folder: folder "models/cat" and "body.png" give "models/cat/body.png".
            drawable.texturePath = texture.front() == '/' ? texture : folder_ + "/" + texture;
            // Needs deformerIndex_, so the deformers section is read before the drawables. If that
            // section is absent the map is empty, and only drawables without a parent are
            // accepted.
            drawable.parentDeformer = DeformerRef(entry, where);
            if (const Json* order = Optional(entry, "drawOrder")) drawable.drawOrder = Integer(*order, where + ".drawOrder");
            if (const Json* color = Optional(entry, "color")) drawable.color = ColorValue(*color, where + ".color");
            if (const Json* opacity = Optional(entry, "opacity")) drawable.opacity = NumberIn(*opacity, 0, 1, where + ".opacity");
            const Json* quad = Optional(entry, "quad");
            const Json* mesh = Optional(entry, "mesh");
            // The two tests are equal when both keys are present or both are missing, and either
            // case is refused.
            if ((quad != nullptr) == (mesh != nullptr)) Refuse(where + " needs either \"quad\" or \"mesh\"");
            if (quad) ReadQuad(*quad, drawable, where);
            else ReadMesh(*mesh, drawable, where);
            model_.drawables.push_back(std::move(drawable));
        }
    }

    static PhysicsInputKind InputKind(const std::string& name, const std::string& where) {
        if (name == "x") return PhysicsInputKind::X;
        if (name == "y") return PhysicsInputKind::Y;
        if (name == "angle") return PhysicsInputKind::Angle;
        Refuse(where + " has unknown input type \"" + name + "\"");
    }

    void ReadPhysics(const Json& list) {
        Array(list, 0, MaxChains, "physics");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = fmt::format("physics[{}]", i);
            const Json& entry = list[i];
            PhysicsChain chain;
            chain.id = Id(entry, where);
            for (const Json& point : Array(Member(entry, "points", where), MinChainPoints, MaxChainPoints, where + ".points"))
                chain.points.push_back(Point(point, where + ".points"));
            // Neighbouring points must lie at least 1e-4 apart, because a segment of no length has
            // no direction. Only neighbours are compared, so a chain may come back to an earlier
            // place.
            for (std::size_t p = 1; p < chain.points.size(); ++p) {
                if (engine::Vector2::Distance(chain.points[p], chain.points[p - 1]) < 1e-4f)
                    Refuse(where + ".points has two points at one place");
            }
            // Inputs may be left out, while the outputs below need at least one entry.
            if (const Json* inputs = Optional(entry, "inputs")) {
                for (const Json& input : Array(*inputs, 0, MaxListEntries, where + ".inputs")) {
                    PhysicsChain::Input read;
                    read.parameter = ParameterRef(Member(input, "param", where + ".inputs"), where + ".inputs");
                    read.kind = InputKind(String(Member(input, "type", where + ".inputs"), where + ".inputs.type"), where);
                    read.weight = OptionalNumber(input, "weight", 1, where + ".inputs");
                    chain.inputs.push_back(read);
                }
            }
            for (const Json& output : Array(Member(entry, "outputs", where), 1, MaxListEntries, where + ".outputs")) {
                PhysicsChain::Output read;
                read.parameter = ParameterRef(Member(output, "param", where + ".outputs"), where + ".outputs");
                read.segment = Integer(Member(output, "segment", where + ".outputs"), where + ".outputs.segment");
                // A chain of n points has n - 1 segments, counted from 0: with 3 points only 0 and
                // 1 are valid.
                if (read.segment < 0 || read.segment >= static_cast<int>(chain.points.size()) - 1)
                    Refuse(where + ".outputs names a segment the chain does not have");
                read.scale = OptionalNumber(output, "scale", 1, where + ".outputs");
                chain.outputs.push_back(read);
            }
            if (const Json* gravity = Optional(entry, "gravity")) chain.gravity = Point(*gravity, where + ".gravity");
            chain.windScale = OptionalNumber(entry, "wind", 1, where);
            // The limit is on the size alone, so a negative scale is accepted.
            if (std::fabs(chain.windScale) > 1000) Refuse(where + ".wind is out of range");
            if (const Json* damping = Optional(entry, "damping")) chain.damping = NumberIn(*damping, 0, 1000, where + ".damping");
            model_.physics.push_back(std::move(chain));
        }
    }

    // A missing axis gives an empty list, so the look target then moves no parameter along it.
    std::vector<LookAtSettings::Binding> ReadBindings(const Json& lookAt, const char* axis) const {
        std::vector<LookAtSettings::Binding> bindings;
        const Json* list = Optional(lookAt, axis);
        if (!list) return bindings;
        const std::string where = std::string("lookAt.") + axis;
        for (const Json& entry : Array(*list, 0, MaxListEntries, where)) {
            LookAtSettings::Binding binding;
            binding.parameter = ParameterRef(Member(entry, "param", where), where);
            // May be negative. Its size is not compared with the parameter's range here, as
            // LookAtController clamps the sum when it writes the value.
            binding.factor = Number(Member(entry, "factor", where), where + ".factor");
            bindings.push_back(binding);
        }
        return bindings;
    }

    void ReadLookAt(const Json& lookAt) {
        // Needed because Optional finds nothing in a value that is not an object, so "lookAt": 5
        // would otherwise pass as a section with default settings.
        if (!lookAt.is_object()) Refuse("lookAt is not an object");
        model_.lookAt.x = ReadBindings(lookAt, "x");
        model_.lookAt.y = ReadBindings(lookAt, "y");
        if (const Json* smooth = Optional(lookAt, "smoothTime"))
            model_.lookAt.smoothTime = NumberIn(*smooth, 0, 60, "lookAt.smoothTime");
    }

    static BlendMode Blend(const std::string& name, const std::string& where) {
        if (name == "override") return BlendMode::Override;
        if (name == "additive") return BlendMode::Additive;
        if (name == "multiply") return BlendMode::Multiply;
        Refuse(where + " has unknown blend \"" + name + "\"");
    }

    // Takes the motion's length because no key may lie after its end. A key is stored as a vector
    // with the time in x and the value in y.
    Motion::Curve ReadCurve(const Json& entry, float length, const std::string& where) const {
        Motion::Curve curve;
        curve.parameter = ParameterRef(Member(entry, "param", where), where + ".param");
        if (const Json* blend = Optional(entry, "blend")) curve.blend = Blend(String(*blend, where + ".blend"), where);
        for (const Json& key : Array(Member(entry, "keys", where), 1, MaxCurveKeys, where + ".keys")) {
            if (!key.is_array() || key.size() != 2) Refuse(where + ".keys has an entry that is not [time, value]");
            const engine::Vector2 read{NumberIn(key[0], 0, length, where + ".keys time"), Number(key[1], where + ".keys")};
            // Equal times are allowed; only going back in time is refused. The first key has
            // nothing to be compared with.
            if (!curve.keys.empty() && read.x < curve.keys.back().x) Refuse(where + ".keys are not in time order");
            curve.keys.push_back(read);
        }
        return curve;
    }

    void ReadMotions(const Json& motions) {
        if (!motions.is_object()) Refuse("motions is not an object");
        if (motions.size() > MaxMotions) Refuse(fmt::format("motions has more than {} entries", MaxMotions));
        // The JSON library keeps object members sorted by key, so motions end up in name order,
        // not file order. Keys are unique within an object, which is why there is no check for
        // duplicates here.
        for (const auto& [name, entry] : motions.items()) {
            const std::string where = "motions." + name;
            if (name.empty()) Refuse("a motion has an empty name");
            Motion motion;
            motion.name = name;
            // Read before the curves, whose key times are checked against it.
            motion.length = NumberIn(Member(entry, "length", where), 1e-3f, MaxMotionLength, where + ".length");
            if (const Json* loop = Optional(entry, "loop")) {
                if (!loop->is_boolean()) Refuse(where + ".loop is not true or false");
                motion.loop = loop->get<bool>();
            }
            if (const Json* fade = Optional(entry, "fadeIn")) motion.fadeIn = NumberIn(*fade, 0, MaxMotionLength, where + ".fadeIn");
            if (const Json* next = Optional(entry, "next")) motion.next = String(*next, where + ".next");
            if (const Json* curves = Optional(entry, "curves")) {
                Array(*curves, 0, MaxListEntries, where + ".curves");
                for (std::size_t c = 0; c < curves->size(); ++c)
                    motion.curves.push_back(ReadCurve((*curves)[c], motion.length, fmt::format("{}.curves[{}]", where, c)));
            }
            motionNames_.insert(name);
            model_.motions.push_back(std::move(motion));
        }
        // A second pass, made once the names are all known, so that a motion may lead to one that
        // comes later in the list or to itself.
        for (const Motion& motion : model_.motions) {
            if (!motion.next.empty() && !motionNames_.contains(motion.next))
                Refuse("motions." + motion.name + ".next names unknown motion \"" + motion.next + "\"");
        }
    }

    void ReadHitShapes(const Json& list) {
        Array(list, 0, MaxListEntries, "hitShapes");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = fmt::format("hitShapes[{}]", i);
            const Json& entry = list[i];
            HitShape shape;
            shape.id = Id(entry, where);
            if (const Json* layer = Optional(entry, "layer")) shape.layer = Integer(*layer, where + ".layer");
            // Runs whether or not the file gave a layer; the default of 10 passes.
            if (shape.layer < 0 || shape.layer > 31) Refuse(where + ".layer must be 0..31");
            const Json* box = Optional(entry, "box");
            const Json* circle = Optional(entry, "circle");
            const Json* polygon = Optional(entry, "polygon");
            // Each test counts as 0 or 1, so a shape with both a box and a circle gives 2 and is
            // refused, as is one with none.
            if ((box != nullptr) + (circle != nullptr) + (polygon != nullptr) != 1)
                Refuse(where + " needs exactly one of \"box\", \"circle\", \"polygon\"");
            if (box) {
                shape.kind = HitShapeKind::Box;
                shape.center = Point(Member(*box, "center", where + ".box"), where + ".box.center");
                shape.size = Point(Member(*box, "size", where + ".box"), where + ".box.size");
                if (shape.size.x <= 0 || shape.size.y <= 0) Refuse(where + ".box has no area");
            } else if (circle) {
                shape.kind = HitShapeKind::Circle;
                shape.center = Point(Member(*circle, "center", where + ".circle"), where + ".circle.center");
                // The radius must be positive, and like a coordinate it may not exceed the reach.
                shape.radius = NumberIn(Member(*circle, "radius", where + ".circle"), 1e-4f, reach_, where + ".circle.radius");
            } else {
                shape.kind = HitShapeKind::Polygon;
                for (const Json& point : Array(*polygon, 3, MaxPolygonPoints, where + ".polygon"))
                    shape.points.push_back(Point(point, where + ".polygon"));
            }
            model_.hitShapes.push_back(std::move(shape));
        }
    }

    std::string folder_;
    // Largest allowed size of a coordinate, set by ReadCanvas.
    float reach_ = 0;
    ModelDescription model_;
    // Id to position in model_.parameters; complete once ReadParameters returns, and only looked
    // up after that.
    std::map<std::string, int, std::less<>> parameterIndex_;
    // Id to position in the sorted model_.deformers. While ReadDeformers runs, it also tells which
    // parents are already placed.
    std::map<std::string, int, std::less<>> deformerIndex_;
    std::set<std::string> motionNames_;
};

}  // namespace

std::optional<ModelDescription> ModelFileReader::Read(std::string_view text, const std::string& folder,
                                                      const std::string& fileName) {
    if (text.size() > MaxFileBytes) {
        engine::Log::Error("Model file \"{}\" refused: it is larger than {} MiB", fileName, MaxFileBytes >> 20);
        return std::nullopt;
    }
    // The last argument turns exceptions off, so broken syntax comes back as a discarded value and
    // is reported below, outside the try block.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        engine::Log::Error("Model file \"{}\" refused: the text is not JSON", fileName);
        return std::nullopt;
    }
    try {
        // A new Reader for each call, so no ids or names carry over from one file to the next.
        return Reader(folder).Read(root);
    } catch (const Refusal& refusal) {
        engine::Log::Error("Model file \"{}\" refused: {}", fileName, refusal.what());
    } catch (const nlohmann::json::exception& error) {
        // Covers errors that the JSON library raises itself while values are being read.
        // Exceptions of other types, such as a failed allocation, pass on to the caller.
        engine::Log::Error("Model file \"{}\" refused: {}", fileName, error.what());
    }
    // Reached after either catch. The partly filled description is already gone with its Reader.
    return std::nullopt;
}

}  // namespace charmodel
