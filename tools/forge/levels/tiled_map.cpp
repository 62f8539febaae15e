// Levels as Tiled maps (see tiled_map.h). Both file kinds are read into one account of what the
// map holds (its size, properties, tilesets and layers), which is then checked and turned into
// the level, so that a TMX and a JSON map of the same level are held to the same rules.
#include "levels/tiled_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "bytes.h"
#include "formats/json.h"
#include "formats/xml.h"

namespace {

// Turns a level into the text of a TMX map, and level files back into levels. On reading, the file
// extension separates Tiled maps from the project's own text form, and the first character of a
// Tiled map then picks the JSON or the XML reader. The readers refuse malformed input but leave
// the rules of a level to ToLevel, which runs last. Both directions share one numbering: a tile's
// id is its map code less one, and a cell holds its tileset's firstgid plus that id, or 0 when
// empty. Reading stops at the first problem.
constexpr const char *LAYER_NAMES[2] = {"walls", "objects"};
// These are the top four bits of a cell. The readers keep firstgid and listed tile ids below this
// value, so a plain tile number can be told from a flagged one by a single mask.
constexpr uint32_t FLIP_BITS = 0xF0000000u;   // the editor's flip and rotation flags on a cell

// A tileset as the file gives it. A tile is known by being listed in ids or by lying below
// tilecount, since a file may give either. A non-empty source marks a tileset kept outside the
// map, which ToLevel refuses.
struct TiledSet {
    std::string name, source;
    uint32_t firstgid = 0, tilecount = 0;
    std::set<uint32_t> ids;
    int line = 0;
};

// A layer of any kind, with type in the JSON spelling ("tilelayer") for both file kinds. Only tile
// layers get a size and cells; the others are kept so that ToLevel can refuse them by name instead
// of losing them silently.
struct TiledLayer {
    std::string name, type;
    int width = 0, height = 0, line = 0;
    std::vector<uint32_t> cells;
};

// What a map file holds, as far as a level needs it.
struct TiledMap {
    // Stays empty when the file gives none, which ToLevel refuses like any other value but
    // "orthogonal".
    std::string orientation;
    int width = 0, height = 0;
    bool infinite = false;
    // Kept in file order with duplicates and unknown names; ToLevel picks out the header fields.
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<TiledSet> tilesets;
    std::vector<TiledLayer> layers;
};

// Joins the standard codes with those the level really uses, so that each non-zero cell has a tile
// to refer to even when its code is not a standard one. Code 0 is the empty cell and gets no tile.
std::set<int> CodesOf(const LvLevel &level, int plane)
{
    const std::vector<int> standard = LV_TileCodes(plane);
    std::set<int> codes(standard.begin(), standard.end());
    for (uint16_t code : level.plane[plane])
        if (code)
            codes.insert(code);
    return codes;
}

void WriteTileset(std::string &out, const char *name, uint32_t firstgid, int plane, const std::set<int> &codes,
                  const LvTileImage &image)
{
    // The count is the number of tiles, not the highest id plus one: codes 1, 2 and 90 give a
    // tilecount of 3 with ids 0, 1 and 89. The ids may have gaps, so the count alone does not tell
    // which tiles exist.
    out += FG_Format(" <tileset firstgid=\"%u\" name=\"%s\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"%zu\" "
                     "columns=\"0\">\n  <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n",
                     firstgid, name, codes.size());
    // The set hands out the codes in ascending order without repeats, so the same level and images
    // give the same text each time.
    for (int code : codes)
        out += FG_Format("  <tile id=\"%d\">\n   <properties>\n    <property name=\"what\" value=\"%s\"/>\n"
                         "   </properties>\n   <image width=\"64\" height=\"64\" source=\"%s\"/>\n  </tile>\n",
                         code - 1, XML_Escape(LV_DescribeCode(plane, code)).c_str(),
                         XML_Escape(image(plane, code)).c_str());
    out += " </tileset>\n";
}

bool Fail(std::string *error, const std::string &source, int line, const std::string &message)
{
    *error = source + (line > 0 ? ": line " + std::to_string(line) : std::string()) + ": " + message;
    return false;
}

// A whole number from text, within [lowest, highest].
bool Whole(const std::string &text, int64_t lowest, int64_t highest, int64_t &value)
{
    // Twelve characters hold any 32-bit number and stay far inside the range of stoll, which
    // throws on text that does not start with a number.
    if (text.empty() || text.size() > 12)
        return false;
    size_t used = 0;
    try {
        value = std::stoll(text, &used);
    } catch (...) {
        return false;
    }
    // stoll stops quietly at the first character it can't use, so "12px" gives 12 with used at 2;
    // comparing used with the length refuses it. The value is already written by then, so callers
    // must look at the result first.
    return used == text.size() && value >= lowest && value <= highest;
}

// ---- TMX

bool NumberAttribute(const XmlNode &node, const char *key, int64_t lowest, int64_t highest, int64_t &value,
                     const std::string &source, std::string *error)
{
    // An absent attribute and a bad one give the same message, which names the accepted range.
    const std::string *text = node.Attribute(key);
    if (!text || !Whole(*text, lowest, highest, value))
        return Fail(error, source, node.line,
                    FG_Format("<%s> needs %s, a whole number %lld..%lld", node.name.c_str(), key, (long long)lowest,
                              (long long)highest));
    return true;
}

// Appends the tile numbers of one <data> element to cells. It checks the form only; whether there
// are enough numbers for a plane is left to ToLevel. The line count moves on with each newline
// passed, so an error points at the row at fault and not at the element's start.
bool ReadCsv(const XmlNode &data, const std::string &source, std::vector<uint32_t> &cells, std::string *error)
{
    const std::string *encoding = data.Attribute("encoding");
    if (!encoding || *encoding != "csv" || data.Attribute("compression"))
        return Fail(error, source, data.line,
                    "the layer's data is not CSV; save the map with the tile layer format CSV (Map Properties)");
    // The cells of a chunked map sit in child elements, so the element's own text would not hold
    // them.
    if (!data.children.empty())
        return Fail(error, source, data.children[0].line, "the layer's data holds <" + data.children[0].name +
                                                              ">; the forge reads fixed-size maps, not chunks");
    int line = data.line;
    size_t at = 0;
    const std::string &t = data.text;
    while (at < t.size()) {
        while (at < t.size() && strchr(" \t\r\n", t[at]))
            line += t[at++] == '\n';
        if (at >= t.size())
            break;
        size_t end = at;
        while (end < t.size() && t[end] >= '0' && t[end] <= '9')
            end++;
        int64_t gid = 0;
        // Only digits were gathered, so a sign, a letter or a second comma in a row leaves end
        // equal to at and is refused here. The upper bound lets the flag bits through, so that
        // ToLevel can name a turned tile by its position.
        if (end == at || !Whole(t.substr(at, end - at), 0, UINT32_MAX, gid))
            return Fail(error, source, line, "the layer's data holds something that is not a tile number");
        cells.push_back((uint32_t)gid);
        at = end;
        while (at < t.size() && strchr(" \t\r\n", t[at]))
            line += t[at++] == '\n';
        if (at < t.size() && t[at] != ',')
            return Fail(error, source, line, "the tile numbers of a layer are separated by commas");
        // Steps over the comma, or past the end after the last number, which ends the outer loop.
        // A comma after the last number is accepted, as the loop then finds only blanks.
        at++;
    }
    return true;
}

// Takes the values as plain text and ignores any declared type; ToLevel passes the header's values
// to LV_SetHeaderField, which judges them.
bool ReadProperties(const XmlNode &node, const std::string &source, TiledMap &map, std::string *error)
{
    for (const XmlNode &p : node.children) {
        const std::string *name = p.Attribute("name"), *value = p.Attribute("value");
        if (p.name != "property" || !name)
            return Fail(error, source, p.line, "<properties> holds <" + p.name + "> without a name");
        if (!value)
            return Fail(error, source, p.line, "the property " + *name + " has no value attribute");
        map.properties.emplace_back(*name, *value);
    }
    return true;
}

// Walks the direct children of <map> and collects those a level depends on; elements with other
// names are passed over. The map may be left partly filled on failure, so the caller must drop it
// then.
bool ReadTmx(const std::string &text, const std::string &source, TiledMap &map, std::string *error)
{
    XmlNode root;
    std::string problem;
    if (!XML_Parse(text, source, root, problem)) {
        *error = problem;
        return false;
    }
    if (root.name != "map")
        return Fail(error, source, root.line, "the file's element is <" + root.name + ">, not a Tiled <map>");
    // Reused for the layers' sizes further down, which is why the map's own size is copied out
    // first.
    int64_t w = 0, h = 0;
    if (!NumberAttribute(root, "width", 1, 4096, w, source, error) || !NumberAttribute(root, "height", 1, 4096, h, source, error))
        return false;
    map.width = (int)w;
    map.height = (int)h;
    map.orientation = root.Attribute("orientation") ? *root.Attribute("orientation") : "";
    // Only the text "1" counts as infinite; an absent attribute means a fixed map.
    map.infinite = root.Attribute("infinite") && *root.Attribute("infinite") == "1";
    for (const XmlNode &child : root.children) {
        if (child.name == "properties") {
            if (!ReadProperties(child, source, map, error))
                return false;
        } else if (child.name == "tileset") {
            int64_t first = 0, count = 0;
            if (!NumberAttribute(child, "firstgid", 1, FLIP_BITS - 1, first, source, error))
                return false;
            const std::string *name = child.Attribute("name"), *file = child.Attribute("source");
            TiledSet set{name ? *name : "", file ? *file : "", (uint32_t)first, 0, {}, child.line};
            // A missing or unreadable tilecount is no error: it stays 0, and then only the tiles
            // listed below count as known.
            if (child.Attribute("tilecount") && Whole(*child.Attribute("tilecount"), 0, FLIP_BITS, count))
                set.tilecount = (uint32_t)count;
            for (const XmlNode &tile : child.children) {
                int64_t id = 0;
                if (tile.name != "tile")
                    continue;
                if (!NumberAttribute(tile, "id", 0, FLIP_BITS - 1, id, source, error))
                    return false;
                set.ids.insert((uint32_t)id);
            }
            map.tilesets.push_back(std::move(set));
        } else if (child.name == "layer" || child.name == "objectgroup" || child.name == "imagelayer" ||
                   child.name == "group") {
            TiledLayer layer;
            // Renamed to the JSON spelling, so that ToLevel needs a single test for both file
            // kinds.
            layer.type = child.name == "layer" ? "tilelayer" : child.name;
            layer.name = child.Attribute("name") ? *child.Attribute("name") : "";
            layer.line = child.line;
            if (child.name == "layer") {
                if (!NumberAttribute(child, "width", 1, 4096, w, source, error) ||
                    !NumberAttribute(child, "height", 1, 4096, h, source, error))
                    return false;
                layer.width = (int)w;
                layer.height = (int)h;
                for (const XmlNode &data : child.children)
                    if (data.name == "data" && !ReadCsv(data, source, layer.cells, error))
                        return false;
            }
            map.layers.push_back(std::move(layer));
        }
    }
    return true;
}

// ---- JSON

const JsonValue *Member(const JsonValue &object, const char *key, JsonValue::Kind kind)
{
    const JsonValue *v = object.Member(key);
    return v && v->kind == kind ? v : nullptr;
}

// JSON numbers arrive as doubles, so 64.0 passes and 64.5 does not. The bounds used here fit in 32
// bits and convert to double exactly. Unlike Whole, this writes the value only on success.
bool JsonWhole(const JsonValue &object, const char *key, int64_t lowest, int64_t highest, int64_t &value,
               const std::string &source, std::string *error)
{
    const JsonValue *v = Member(object, key, JsonValue::NUMBER);
    if (!v || v->number != std::floor(v->number) || v->number < (double)lowest || v->number > (double)highest)
        return Fail(error, source, object.line,
                    FG_Format("\"%s\" must be a whole number %lld..%lld", key, (long long)lowest, (long long)highest));
    value = (int64_t)v->number;
    return true;
}

// Brings a property's value to the text a TMX file would hold, so that LV_SetHeaderField serves
// both kinds: the number 3 becomes "3", not "3.000000". Kinds other than text, truth values and
// numbers become empty text.
std::string JsonText(const JsonValue &v)
{
    if (v.kind == JsonValue::STRING)
        return v.string;
    if (v.kind == JsonValue::BOOLEAN)
        return v.boolean ? "true" : "false";
    // Below 1e15 a double holds whole numbers exactly and the cast stays in range; larger ones
    // fall through to %g.
    if (v.kind == JsonValue::NUMBER && v.number == std::floor(v.number) && std::fabs(v.number) < 1e15)
        return FG_Format("%lld", (long long)v.number);
    if (v.kind == JsonValue::NUMBER)
        return FG_Format("%g", v.number);
    return "";
}

// The JSON counterpart of ReadTmx: it fills the same TiledMap, so ToLevel can't tell the two
// apart. Absent lists are no error here, since ToLevel reports a missing property or layer itself.
bool ReadJson(const std::string &text, const std::string &source, TiledMap &map, std::string *error)
{
    JsonValue root;
    std::string problem;
    if (!JSON_Parse(text, source, root, problem)) {
        *error = problem;
        return false;
    }
    const JsonValue *type = Member(root, "type", JsonValue::STRING);
    if (root.kind != JsonValue::OBJECT || !type || type->string != "map")
        return Fail(error, source, root.line, "the file is no Tiled map (its \"type\" is not \"map\")");
    int64_t w = 0, h = 0;
    if (!JsonWhole(root, "width", 1, 4096, w, source, error) || !JsonWhole(root, "height", 1, 4096, h, source, error))
        return false;
    map.width = (int)w;
    map.height = (int)h;
    if (const JsonValue *o = Member(root, "orientation", JsonValue::STRING))
        map.orientation = o->string;
    if (const JsonValue *i = Member(root, "infinite", JsonValue::BOOLEAN))
        map.infinite = i->boolean;
    if (const JsonValue *props = Member(root, "properties", JsonValue::ARRAY))
        for (const JsonValue &p : props->items) {
            const JsonValue *name = Member(p, "name", JsonValue::STRING), *value = p.Member("value");
            if (!name || !value)
                return Fail(error, source, p.line, "a property without a name or a value");
            map.properties.emplace_back(name->string, JsonText(*value));
        }
    if (const JsonValue *sets = Member(root, "tilesets", JsonValue::ARRAY))
        for (const JsonValue &s : sets->items) {
            TiledSet set;
            int64_t first = 0, id = 0;
            if (!JsonWhole(s, "firstgid", 1, FLIP_BITS - 1, first, source, error))
                return false;
            set.firstgid = (uint32_t)first;
            set.line = s.line;
            if (const JsonValue *n = Member(s, "name", JsonValue::STRING))
                set.name = n->string;
            if (const JsonValue *src = Member(s, "source", JsonValue::STRING))
                set.source = src->string;
            // The cap comes before the cast because converting a double beyond the range of
            // uint32_t is undefined.
            if (const JsonValue *count = Member(s, "tilecount", JsonValue::NUMBER); count && count->number >= 0)
                set.tilecount = (uint32_t)std::min<double>(count->number, FLIP_BITS);
            if (const JsonValue *tiles = Member(s, "tiles", JsonValue::ARRAY))
                for (const JsonValue &tile : tiles->items) {
                    if (!JsonWhole(tile, "id", 0, FLIP_BITS - 1, id, source, error))
                        return false;
                    set.ids.insert((uint32_t)id);
                }
            map.tilesets.push_back(std::move(set));
        }
    if (const JsonValue *layers = Member(root, "layers", JsonValue::ARRAY))
        for (const JsonValue &l : layers->items) {
            TiledLayer layer;
            layer.line = l.line;
            if (const JsonValue *n = Member(l, "name", JsonValue::STRING))
                layer.name = n->string;
            if (const JsonValue *t = Member(l, "type", JsonValue::STRING))
                layer.type = t->string;
            // Other layers are kept with their type and name alone and not read further; ToLevel
            // names them in its refusal.
            if (layer.type != "tilelayer") {
                map.layers.push_back(std::move(layer));
                continue;
            }
            if (!JsonWhole(l, "width", 1, 4096, w, source, error) || !JsonWhole(l, "height", 1, 4096, h, source, error))
                return false;
            layer.width = (int)w;
            layer.height = (int)h;
            const JsonValue *data = Member(l, "data", JsonValue::ARRAY);
            if (!data)
                return Fail(error, source, l.line,
                            "the layer " + layer.name + " holds no array of tile numbers; export the map with the tile "
                            "layer format CSV");
            for (const JsonValue &cell : data->items) {
                // The cast below needs a whole number within 32 bits, so the range and the
                // fraction are tested first. As in ReadCsv, flag bits pass.
                if (cell.kind != JsonValue::NUMBER || cell.number < 0 || cell.number > UINT32_MAX ||
                    cell.number != std::floor(cell.number))
                    return Fail(error, source, cell.line, "the layer " + layer.name + " holds something that is not a tile number");
                layer.cells.push_back((uint32_t)cell.number);
            }
            map.layers.push_back(std::move(layer));
        }
    return true;
}

// ---- From what the map holds to the level

bool ToLevel(const TiledMap &map, const std::string &source, LvLevel *out, std::string *error)
{
    if (map.orientation != "orthogonal")
        return Fail(error, source, 0, "the map is " + (map.orientation.empty() ? std::string("of no orientation") : map.orientation) +
                                          "; a level is an orthogonal map");
    if (map.infinite)
        return Fail(error, source, 0, "the map is infinite; a level is a fixed map of 64 x 64 tiles");
    if (map.width != LV_SIZE || map.height != LV_SIZE)
        return Fail(error, source, 0, FG_Format("the map is %d x %d tiles; a level is %d x %d", map.width, map.height,
                                                LV_SIZE, LV_SIZE));
    // Must come after the size checks and before the header fields are set, which it would wipe.
    // It also makes every cell 0, so the loop over the cells can skip empty ones. A failure from
    // here on leaves the level partly filled.
    memset(out, 0, sizeof *out);
    bool have[4] = {};
    static const char *const fields[4] = {"name", "episode", "level", "par"};
    // Properties with other names, such as the notes LV_WriteTmx adds, are ignored. A header name
    // given twice is set twice, in file order.
    for (const auto &[name, value] : map.properties)
        for (int f = 0; f < 4; f++)
            if (name == fields[f]) {
                std::string why;
                if (!LV_SetHeaderField(out, name, value, &why))
                    return Fail(error, source, 0, "map property " + name + ": " + why);
                have[f] = true;
            }
    for (int f = 0; f < 4; f++)
        if (!have[f])
            return Fail(error, source, 0, std::string("the map has no property ") + fields[f] +
                                              " (map properties name, episode, level and par make the level's header)");

    // Points into the map's own tilesets, which stay put because the map is const here.
    std::vector<const TiledSet *> sets;
    for (const TiledSet &set : map.tilesets) {
        if (!set.source.empty())
            return Fail(error, source, set.line, "the tileset " + set.source +
                                                     " is kept in a file of its own; embed it in the map (Tiled: Embed "
                                                     "Tileset, or --embed-tilesets)");
        if (set.name != LAYER_NAMES[0] && set.name != LAYER_NAMES[1])
            return Fail(error, source, set.line, "the tileset \"" + set.name +
                                                     "\" is none of the forge's two, \"walls\" and \"objects\"");
        sets.push_back(&set);
    }
    // The search for a cell's tileset takes the last one that starts at or below the number, which
    // is right only in ascending order; a file may list its tilesets in any order.
    std::sort(sets.begin(), sets.end(), [](const TiledSet *a, const TiledSet *b) { return a->firstgid < b->firstgid; });

    bool filled[2] = {};
    for (const TiledLayer &layer : map.layers) {
        if (layer.type != "tilelayer")
            return Fail(error, source, layer.line, "the " + layer.type + " \"" + layer.name +
                                                       "\": a level is made of the tile layers \"walls\" and \"objects\" only");
        // The layer's name, not its place in the file, decides the plane: walls fill plane 0 and
        // objects plane 1.
        const int p = layer.name == LAYER_NAMES[0] ? 0 : layer.name == LAYER_NAMES[1] ? 1 : -1;
        if (p < 0)
            return Fail(error, source, layer.line,
                        "the tile layer \"" + layer.name + "\" is neither \"walls\" nor \"objects\"");
        // Together with the check after the loop, this makes each plane come from exactly one
        // layer.
        if (filled[p])
            return Fail(error, source, layer.line, "a second tile layer \"" + layer.name + "\"");
        filled[p] = true;
        // The stated size and the real number of cells are separate facts in the file, and the
        // loop below indexes cells up to LV_TILES.
        if (layer.width != LV_SIZE || layer.height != LV_SIZE || layer.cells.size() != (size_t)LV_TILES)
            return Fail(error, source, layer.line, FG_Format("the layer \"%s\" holds %zu tiles; a plane is %d x %d",
                                                             layer.name.c_str(), layer.cells.size(), LV_SIZE, LV_SIZE));
        for (int i = 0; i < LV_TILES; i++) {
            const uint32_t gid = layer.cells[(size_t)i];
            if (!gid)
                continue;
            const std::string where = FG_Format("layer \"%s\", tile (%d, %d): ", layer.name.c_str(), i % LV_SIZE, i / LV_SIZE);
            // Tested before the tileset search, where a flag bit would make the number huge and
            // match the last tileset with a meaningless id.
            if (gid & FLIP_BITS)
                return Fail(error, source, layer.line, where + "the tile is flipped or turned; map codes have no such form");
            const TiledSet *set = nullptr;
            // With tilesets starting at 1 and 144, number 150 passes both tests and ends at the
            // second: id 6, map code 7.
            for (const TiledSet *s : sets)
                if (s->firstgid <= gid)
                    set = s;
            const uint32_t id = set ? gid - set->firstgid : 0;
            // Either proof is enough: a listed id covers tilesets with gaps, and the count covers
            // those that list no tiles. A number below every firstgid finds no set.
            if (!set || (!set->ids.count(id) && id >= set->tilecount))
                return Fail(error, source, layer.line, where + FG_Format("the number %u names no tile of a tileset", gid));
            // Both planes use the same 16-bit codes with different meanings, so a tile from the
            // other tileset would give a valid number with the wrong sense.
            if (set->name != layer.name)
                return Fail(error, source, layer.line, where + "a tile of the tileset \"" + set->name +
                                                           "\"; this layer takes the tiles of \"" + layer.name + "\"");
            // Id 65534 gives code 65535, the highest a cell holds; id 65535 would wrap round to 0,
            // the empty cell.
            if (id >= 0xFFFF)
                return Fail(error, source, layer.line, where + FG_Format("tile %u is beyond the map codes 1..65535", id));
            out->plane[p][i] = (uint16_t)(id + 1);
        }
    }
    for (int p = 0; p < 2; p++)
        if (!filled[p])
            return Fail(error, source, 0, std::string("the map has no tile layer \"") + LAYER_NAMES[p] + "\"");
    return true;
}

}  // namespace

// Lists the codes offered as tiles whether or not a level uses them. Plane 0 takes the walls, the
// doors and the run from CODE_AMBUSH to CODE_FLOOR_LAST; any other plane number gives the object
// codes. 0 is in neither list.
std::vector<int> LV_TileCodes(int plane)
{
    std::vector<int> codes;
    if (plane == 0) {
        for (int c = 1; c <= 63; c++)
            codes.push_back(c);
        for (int c = CODE_DOOR_FIRST; c <= CODE_DOOR_LAST; c++)
            codes.push_back(c);
        for (int c = CODE_AMBUSH; c <= CODE_FLOOR_LAST; c++)
            codes.push_back(c);
        return codes;
    }
    for (int c = CODE_START_FIRST; c <= CODE_STATIC_LAST; c++)
        codes.push_back(c);
    for (int c = CODE_TURN_FIRST; c <= CODE_VICTORY; c++)
        codes.push_back(c);
    // Actor codes are found by asking ActorCodeOf about each remaining 16-bit value, so this list
    // follows that function without a table of its own. Starting after CODE_VICTORY avoids
    // repeating the codes above.
    for (int c = CODE_VICTORY + 1; c <= 0xFFFF; c++)
        if (ActorCodeOf(c).cls != ACTOR_NONE)
            codes.push_back(c);
    return codes;
}

// Builds the whole file in memory, with properties first, then tilesets, then layers. The tilesets
// are made from the same code sets that fix objectsFirst, so the cell numbers agree with them.
std::string LV_WriteTmx(const LvLevel &level, const LvTileImage &image,
                        const std::vector<std::pair<std::string, std::string>> &notes)
{
    const std::set<int> codes[2] = {CodesOf(level, 0), CodesOf(level, 1)};
    // The objects' first number follows the walls' highest tile id, as the editor numbers them.
    const uint32_t objectsFirst = 1 + (uint32_t)*codes[0].rbegin();
    // Pairs of type and value, where an empty type leaves the attribute out. The map sorts by
    // name, so the order of the notes does not affect the file.
    std::map<std::string, std::pair<std::string, std::string>> properties = {
        {"episode", {"int", std::to_string(level.episode)}},
        {"level", {"int", std::to_string(level.level)}},
        {"name", {"", level.name}},
        {"par", {"", LV_ParText(level.parSeconds)}},
    };
    for (const auto &[name, value] : notes)
        properties.emplace(name, std::make_pair(std::string(), value));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += FG_Format("<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"%d\" "
                     "height=\"%d\" tilewidth=\"64\" tileheight=\"64\" infinite=\"0\" nextlayerid=\"3\" "
                     "nextobjectid=\"1\">\n <properties>\n", LV_SIZE, LV_SIZE);
    for (const auto &[name, typed] : properties)
        out += "  <property name=\"" + XML_Escape(name) + "\"" + (typed.first.empty() ? "" : " type=\"" + typed.first + "\"") +
               " value=\"" + XML_Escape(typed.second) + "\"/>\n";
    out += " </properties>\n";
    WriteTileset(out, LAYER_NAMES[0], 1, 0, codes[0], image);
    WriteTileset(out, LAYER_NAMES[1], objectsFirst, 1, codes[1], image);
    for (int p = 0; p < 2; p++) {
        out += FG_Format(" <layer id=\"%d\" name=\"%s\" width=\"%d\" height=\"%d\">\n  <data encoding=\"csv\">\n", p + 1,
                         LAYER_NAMES[p], LV_SIZE, LV_SIZE);
        const uint32_t first = p == 0 ? 1 : objectsFirst;
        for (int y = 0; y < LV_SIZE; y++) {
            for (int x = 0; x < LV_SIZE; x++) {
                const uint16_t code = level.plane[p][y * LV_SIZE + x];
                // Code 0 must stay 0 and not become first - 1, which could be another tile. With
                // objectsFirst 144, object code 19 is written as 162, and ToLevel turns it back:
                // 162 - 144 + 1 = 19.
                out += std::to_string(code ? first + code - 1 : 0);
                // A comma follows each number but the very last, row ends included, since the
                // numbers form one list and the line breaks are only blanks.
                if (x + 1 < LV_SIZE || y + 1 < LV_SIZE)
                    out += ',';
            }
            out += '\n';
        }
        out += "</data>\n </layer>\n";
    }
    out += "</map>\n";
    return out;
}

bool LV_ParseTiledMap(const std::string &text, const std::string &source, LvLevel *out, std::string *error)
{
    TiledMap map;
    // Looks past blanks and a UTF-8 byte order mark to the first real character; the readers still
    // receive the whole text. Empty text has no such character and goes to ReadTmx.
    const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool json = first != std::string::npos && text[first] == '{';
    if (!(json ? ReadJson(text, source, map, error) : ReadTmx(text, source, map, error)))
        return false;
    return ToLevel(map, source, out, error);
}

// Compares the end of the path with case, so "e1.tmx" counts and "e1.TMX" does not. A path must be
// longer than the extension, so ".json" alone is no map.
bool LV_IsTiledMapFile(const std::string &path)
{
    for (const char *ext : {".tmx", ".json"})
        if (path.size() > strlen(ext) && path.compare(path.size() - strlen(ext), std::string::npos, ext) == 0)
            return true;
    return false;
}

bool LV_ReadLevelFile(const std::string &path, LvLevel *out, std::string *error)
{
    FgBytes bytes;
    if (!FG_ReadFile(path, bytes)) {
        *error = "can't open level source " + path;
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    // The extension only separates Tiled maps from text sources. Within the maps the content
    // decides, so a .json file holding XML is read as TMX.
    return LV_IsTiledMapFile(path) ? LV_ParseTiledMap(text, path, out, error) : LV_ParseText(text, path, out, error);
}
