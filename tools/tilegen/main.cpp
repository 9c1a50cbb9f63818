// tilegen: expands compact tile-set descriptions (tools/tilegen/sets/*.json) into the tile templates and
// catalogues the game loads. Deterministic: the same description always gives byte-identical files.
//
//   tilegen --set sets/yellowhalls.json --out <content dir> [--no-render]
//
// writes <out>/prefabs/tiles/<set>/<tile>.json (one template per tile and group, plus the closing wall) and
// <out>/assets/tiles/<set>/<catalogue>.json. --no-render leaves out sprites (fixtures for tests).
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Where walls stand, as a fraction of the tile step from the centre: the place a closing connection point
// puts its wall, just inside the tile's edge.
constexpr double kWallInset = 0.4941404;
constexpr double kTileColliderMargin = 0.5;  // tile triggers stop 0.25 short of the edges
constexpr double kWallColliderLength = 7.7;  // leaves the joints to the corner trims
constexpr double kObstructionInset = 0.6;    // keeps neighbours' walls out of a group's rectangle
// Index order for everything that has sides: edge letters, the two step tables below and the
// connect flags of a group. The opposite of side s is (s + 2) % 4, and rows grow upwards.
constexpr const char* kSides[4] = {"Up", "Right", "Down", "Left"};
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {1, 0, -1, 0};

// Carries one finished message up to main, which prints it and exits with 1.
struct Failure {
    std::string what;
};
// Being noreturn lets callers use what they have just checked, and lets Find end without a return
// value.
[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& msg) {
    throw Failure{file + ": " + field + ": " + msg};
}

// Rounds away binary noise so files read as authored (3.9531232, not 3.9531232000000001).
double Tidy(double v) {
    double r = std::round(v * 1e7) / 1e7;
    // A tiny negative such as -0.00000001 rounds to -0.0, which equals 0, so it is replaced and
    // never printed with a minus sign.
    return r == 0 ? 0.0 : r;
}
json Vec(double x, double y) {
    return json::array({Tidy(x), Tidy(y)});
}

// Lower-cases the name and turns spaces and hyphens into underscores: "Hall T-Turn" becomes
// "hall_t_turn". The cast to unsigned char is needed because tolower is undefined for negative
// values.
std::string FileName(const std::string& name) {
    std::string f;
    for (char c : name) f += (c == ' ' || c == '-') ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return f;
}

// One grid square. Its edges are in kSides order: '.' is open to the next cell of the group, 'w' a
// breakable wall, 'W' an unbreakable one, and the other letters are connection points.
struct Cell {
    int col = 0, row = 0;
    std::array<char, 4> edges{};
};

// A tile or a group as read from the description. The root is fractional because the centre of an
// even number of cells falls between two of them: columns 0 and 1 give 0.5.
struct Piece {
    std::string name, file;
    double weight = 0;
    bool alt = false;
    bool group = false;
    bool rotatable = false;
    double rootX = 0, rootY = 0;
    std::vector<Cell> cells;  // one for an ordinary tile
};

std::array<char, 4> ParseEdges(const std::string& s, bool group, const std::string& file,
                               const std::string& field) {
    // Spaces are skipped, so "o w o W" and "owoW" mean the same. The count is checked before each
    // store, which keeps a fifth letter from running past the array.
    std::array<char, 4> e{};
    int n = 0;
    for (char c : s) {
        if (c == ' ') continue;
        if (n == 4) Fail(file, field, "more than four edges in '" + s + "'");
        // Only groups may use '.', as a single tile has no neighbour of its own to open to.
        // Special points are written s or S in a tile and O or C in a group.
        std::string allowed = group ? "ocOCwW." : "ocwWsS";
        if (allowed.find(c) == std::string::npos)
            Fail(file, field, std::string("unknown edge '") + c + "' (allowed: " + allowed + ")");
        e[size_t(n++)] = c;
    }
    if (n != 4) Fail(file, field, "needs four edges (up right down left), got '" + s + "'");
    return e;
}

// Turns one description into files. Read fills the fields and checks tiles and groups, after which
// the const builders only read them and return JSON for Run to write. Objects refer to each other
// inside a template by "#id", and to other templates by the paths that Path makes.
class Generator {
public:
    Generator(json desc, std::string file, bool render)
        : d_(std::move(desc)), file_(std::move(file)), render_(render) {}

    void Run(const fs::path& out) {
        // Has to come first: the output folders need set_, and a bad tile or group then stops the
        // run before anything is created on disk. Catalogue entries are checked later, as each
        // catalogue is built.
        Read();
        fs::path prefabs = out / "prefabs" / "tiles" / set_;
        fs::path assets = out / "assets" / "tiles" / set_;
        fs::create_directories(prefabs);
        fs::create_directories(assets);
        // The empty side asks for the stand-alone form, without position or rotation. Every
        // connection point names this template as its wallPrefab.
        Write(prefabs / "wall.json", json{{"object", Wall("Wall", "", 0, 0, 0, true)}});
        for (auto& p : pieces_)
            Write(prefabs / (p.file + ".json"), json{{"object", p.group ? Group(p) : Tile(p)}});
        // If "catalogues" is missing, the non-const [] adds a null, which has no items, so the
        // loop does nothing.
        for (auto& [name, cat] : d_["catalogues"].items())
            Write(assets / (FileName(name) + ".json"), Catalogue(name, cat));
    }

private:
    // Checks as it goes and throws at the first problem, naming the field by its place in the
    // description, such as groups[1].cells[0].
    void Read() {
        if (!d_.contains("set") || !d_["set"].is_string()) Fail(file_, "set", "expected the set's name");
        set_ = d_["set"];
        prefix_ = d_.value("prefix", "");
        step_ = d_.value("step", 8.0);
        // Every position is a multiple of the step, so zero would pile all objects onto one spot
        // and a negative step would mirror them.
        if (!(step_ > 0)) Fail(file_, "step", "must be greater than 0");
        // Sprite looks these keys up through the const operator[], which does not handle a missing
        // key, so their presence must be settled here.
        if (render_) {
            if (!d_.contains("art")) Fail(file_, "art", "sprites are needed unless --no-render is given");
            for (const char* k : {"floor", "floorAlt", "wall", "corner"})
                if (!d_["art"].contains(k)) Fail(file_, std::string("art.") + k, "missing");
        }
        // These lists are copied unchanged into every wall and corner, so one bad entry would be
        // repeated throughout the set.
        for (const char* k : {"wallComponents", "cornerComponents"}) {
            const json list = d_.value(k, json::array());
            if (!list.is_array()) Fail(file_, k, "expected a list of components");
            for (size_t n = 0; n < list.size(); ++n)
                if (!list[n].is_object() || !list[n].contains("type"))
                    Fail(file_, std::string(k) + "[" + std::to_string(n) + "]",
                         "a component needs a \"type\"");
        }
        size_t i = 0;
        for (auto& t : d_.value("tiles", json::array())) {
            std::string field = "tiles[" + std::to_string(i++) + "]";
            Piece p = Common(t, field);
            // A single tile is one cell at (0, 0) with its root there too, so it shares CellObject
            // with the groups.
            Cell c;
            c.edges = ParseEdges(t.value("edges", ""), false, file_, field + ".edges");
            p.cells.push_back(c);
            pieces_.push_back(p);
        }
        // Starts again from 0 because the error fields number groups separately from tiles.
        i = 0;
        for (auto& g : d_.value("groups", json::array())) {
            std::string field = "groups[" + std::to_string(i++) + "]";
            Piece p = Common(g, field);
            p.group = true;
            p.rotatable = g.value("rotatable", false);
            if (!g.contains("root") || g["root"].size() != 2)
                Fail(file_, field + ".root", "expected [column, row]");
            p.rootX = g["root"][0];
            p.rootY = g["root"][1];
            size_t k = 0;
            for (auto& c : g.value("cells", json::array())) {
                std::string cf = field + ".cells[" + std::to_string(k++) + "]";
                if (c.size() != 3) Fail(file_, cf, "expected [column, row, edges]");
                p.cells.push_back({c[0].get<int>(), c[1].get<int>(), ParseEdges(c[2], true, file_, cf)});
            }
            // Must precede CheckGroup, whose bounds mean nothing without a cell, and Group, which
            // reads the first cell.
            if (p.cells.empty()) Fail(file_, field + ".cells", "a group needs cells");
            CheckGroup(p, field);
            pieces_.push_back(p);
        }
        // Compares every ordered pair, so it does not matter which name comes first: "Hall" and
        // "Hallway" clash. Equal names contain each other and are refused as well, so Find has at
        // most one match.
        for (auto& a : pieces_)
            for (auto& b : pieces_)
                if (&a != &b && Full(b.name).find(Full(a.name)) != std::string::npos)
                    Fail(file_, "tiles",
                         "'" + Full(a.name) + "' is part of '" + Full(b.name) +
                             "': names must not contain each other (the exit door matches by name)");
    }

    Piece Common(const json& t, const std::string& field) {
        Piece p;
        if (!t.contains("name") || !t["name"].is_string()) Fail(file_, field + ".name", "expected a name");
        p.name = t["name"];
        // The file name can be set apart from the display name. Path uses the same value, so
        // catalogues follow it.
        p.file = t.value("file", FileName(p.name));
        // The default of 0 leaves the tile out of catalogues that have no list of their own. It
        // can still be named in a list or as a first tile.
        p.weight = t.value("weight", 0.0);
        if (p.weight < 0) Fail(file_, field + ".weight", "must not be negative");
        p.alt = t.value("floor", "") == "alt";
        return p;
    }

    // Inside edges must face another cell's inside edge; outside edges must be walls or openings.
    void CheckGroup(const Piece& p, const std::string& field) {
        // Indexes the cells by position so that each of the four neighbours can be looked up
        // directly.
        std::map<std::pair<int, int>, const Cell*> at;
        for (auto& c : p.cells) at[{c.col, c.row}] = &c;
        for (auto& c : p.cells)
            for (int s = 0; s < 4; ++s) {
                auto it = at.find({c.col + kDx[s], c.row + kDy[s]});
                bool inside = c.edges[size_t(s)] == '.';
                std::string where = field + " cell (" + std::to_string(c.col) + ", " + std::to_string(c.row) +
                                    ") " + kSides[s];
                // The order of these tests matters: once this one has passed, an inside edge is
                // known to have a neighbour, so the third may dereference the iterator.
                if (inside && it == at.end()) Fail(file_, where, "'.' faces outside the group");
                if (!inside && it != at.end()) Fail(file_, where, "faces another cell of the group: use '.'");
                // Looks at the edge facing back: for Up (0) that is the neighbour's Down (2), for
                // Left (3) its Right (1).
                if (inside && it->second->edges[size_t((s + 2) % 4)] != '.')
                    Fail(file_, where, "the neighbouring cell does not open back");
            }
        // Starts the minimum far above and the maximum far below real coordinates, so the first
        // cell replaces both.
        int minC = 1 << 20, maxC = -(1 << 20), minR = minC, maxR = maxC;
        for (auto& c : p.cells) {
            minC = std::min(minC, c.col), maxC = std::max(maxC, c.col);
            minR = std::min(minR, c.row), maxR = std::max(maxR, c.row);
        }
        // Columns 0 to 2 need a root column of 1, columns 0 to 1 need 0.5. The small tolerance
        // absorbs rounding in the authored decimals.
        if (std::abs((minC + maxC) / 2.0 - p.rootX) > 1e-9 || std::abs((minR + maxR) / 2.0 - p.rootY) > 1e-9)
            Fail(file_, field + ".root",
                 "must be the centre of the cells' bounding box (the room test box is centred there)");
    }

    std::string Full(const std::string& n) const { return prefix_.empty() ? n : prefix_ + " " + n; }
    // Relative to the prefabs folder and without ".json", while Run adds both when it writes the
    // file. The two must stay in step.
    std::string Path(const std::string& file) const { return "tiles/" + set_ + "/" + file; }

    // Must only be called when rendering is on, since Read checks the art entries only then.
    json Sprite(const std::string& art, const char* layer, int order) const {
        return json{{"type", "SpriteRenderer"},
                    {"sprite", d_["art"][art]},
                    {"sortingLayer", layer},
                    {"sortingOrder", order}};
    }

    // With a side, makes a wall placed inside a cell and named after that side; with an empty
    // side, makes the shared template, which carries the set's prefix and ignores x, y and angle.
    json Wall(const std::string& name, const std::string& side, double x, double y, double angle,
              bool breakable) const {
        json comps = json::array();
        comps.push_back(json{{"type", "WallData"}, {"isBreakable", breakable}});
        // The box lies along x, so walls on the left and right need the 90 degree rotation that
        // CellObject passes.
        comps.push_back(json{{"type", "BoxCollider2D"}, {"size", Vec(kWallColliderLength, 1)}});
        if (render_) comps.push_back(Sprite("wall", "Walls", 0));
        for (auto& c : d_.value("wallComponents", json::array())) comps.push_back(c);
        json w{{"name", side.empty() ? Full(name) : name + " " + side}, {"layer", "Walls"}};
        if (!side.empty()) {
            w["position"] = Vec(x, y);
            w["rotation"] = angle;
        }
        w["components"] = comps;
        return w;
    }

    json Corner(const std::string& name, double x, double y) const {
        json comps = json::array();
        comps.push_back(json{{"type", "CornerGFXCheck"}, {"tileMask", json::array({"Walls"})}});
        comps.push_back(json{{"type", "BoxCollider2D"}, {"size", Vec(1, 1)}});
        // Order 1 against the wall's 0 in the same sorting layer puts the trim above the wall ends
        // that meet there.
        if (render_) comps.push_back(Sprite("corner", "Walls", 1));
        for (auto& c : d_.value("cornerComponents", json::array())) comps.push_back(c);
        return json{{"name", name}, {"layer", "Corners"}, {"position", Vec(x, y)}, {"components", comps}};
    }

    // Sits a whole step from the centre, where the neighbouring tile's centre goes, not on the
    // edge: with a step of 8 the Right point is at (8, 0).
    json Point(const std::string& id, int side, bool ownCatalogue) const {
        json cp{{"type", "CPData"}, {"tileMask", json::array({"Tiles"})}, {"wallPrefab", Path("wall")}};
        // Names the file that Run writes for the catalogue called "corridors". Catalogue relies on
        // that name too when it refuses tiles that would contain themselves.
        if (ownCatalogue) cp["tileCollection"] = "assets/tiles/" + set_ + "/corridors";
        return json{{"name", std::string("CP ") + kSides[side]},
                    {"id", id},
                    {"position", Vec(kDx[side] * step_, kDy[side] * step_)},
                    {"components", json::array({cp})}};
    }

    // One cell: floor, connection points, walls and corner trims. Special points go to `special`.
    json CellObject(const std::string& name, const std::string& id, const Cell& c, bool alt, double x,
                    double y, std::vector<std::string>& special, int& nextId) const {
        json children = json::array();
        if (render_)
            children.push_back(
                json{{"name", "Floor"},
                     {"components", json::array({Sprite(alt ? "floorAlt" : "floor", "Floor", 0)})}});
        std::vector<std::string> points;
        // With a step of 8 this is 3.9531232, just inside the edge at 4.
        const double inset = kWallInset * step_;
        for (int s = 0; s < 4; ++s) {
            char e = c.edges[size_t(s)];
            // An inside edge gets neither wall nor point, which leaves the two cells open to each
            // other.
            if (e == '.') continue;
            if (e == 'w' || e == 'W') {
                // Only the lower-case letter makes the wall breakable.
                children.push_back(
                    Wall("Wall", kSides[s], kDx[s] * inset, kDy[s] * inset, kDx[s] != 0 ? 90 : 0, e == 'w'));
                continue;
            }
            // nextId belongs to the caller and runs on through all cells of a group, so ids stay
            // unique within the template: if the first cell uses cp0 and cp1, the next starts at
            // cp2.
            std::string pid = "cp" + std::to_string(nextId++);
            bool isSpecial = e == 'O' || e == 'C' || e == 's' || e == 'S';
            // Upper-case C and S are both special and tied to the corridors catalogue; lower-case
            // c is tied to it but ordinary. OwnCatalogue tests the same three letters and must
            // change with this line.
            children.push_back(Point(pid, s, e == 'c' || e == 'C' || e == 'S'));
            (isSpecial ? special : points).push_back("#" + pid);
        }
        const char* corners[4] = {"Corner NE", "Corner SE", "Corner SW", "Corner NW"};
        const int cx[4] = {1, 1, -1, -1}, cy[4] = {1, -1, -1, 1};
        // Trims go on all four corners whatever the edges are, inside edges of a group included.
        for (int k = 0; k < 4; ++k) children.push_back(Corner(corners[k], cx[k] * inset, cy[k] * inset));

        // Must stay the first component, because Tile adds its special points to components[0].
        json tp{{"type", "TilePrefab"}, {"connectionPoints", points}};
        json comps =
            json::array({tp, json{{"type", "BoxCollider2D"},
                                  {"isTrigger", true},
                                  {"size", Vec(step_ - kTileColliderMargin, step_ - kTileColliderMargin)}}});
        // The JSON type keeps insertion order, so the order of these assignments is the order of
        // the keys in the file.
        json o{{"name", name}};
        if (!id.empty()) o["id"] = id;
        o["layer"] = "Tiles";
        // Left out at the origin, which covers single tiles and a cell standing exactly on its
        // group's root.
        if (x != 0 || y != 0) o["position"] = Vec(x, y);
        o["components"] = comps;
        o["children"] = children;
        return o;
    }

    json Tile(const Piece& p) const {
        std::vector<std::string> special;
        int nextId = 0;
        json o = CellObject(Full(p.name), "", p.cells[0], p.alt, 0, 0, special, nextId);
        // Special points are listed apart from the ordinary ones, and the key is written only if
        // the tile has some.
        if (!special.empty()) o["components"][0]["specialCPs"] = special;
        return o;
    }

    json Group(const Piece& p) const {
        std::vector<std::string> special, area;
        json cells = json::array();
        int nextId = 0;
        for (size_t i = 0; i < p.cells.size(); ++i) {
            const Cell& c = p.cells[i];
            std::string id = "area" + std::to_string(i);
            std::string name =
                Full(p.name) + " (" + std::to_string(c.col) + ", " + std::to_string(c.row) + ")";
            // Places the cell relative to the root: columns 0 and 1 around root 0.5 with a step of
            // 8 land at -4 and 4. Special points of all cells collect in one list, while ordinary
            // ones stay with their cell.
            cells.push_back(CellObject(name, id, c, p.alt, (c.col - p.rootX) * step_,
                                       (c.row - p.rootY) * step_, special, nextId));
            area.push_back("#" + id);
        }
        int minC = p.cells[0].col, maxC = minC, minR = p.cells[0].row, maxR = minR;
        for (auto& c : p.cells) {
            minC = std::min(minC, c.col), maxC = std::max(maxC, c.col);
            minR = std::min(minR, c.row), maxR = std::max(maxR, c.row);
        }
        // Both end cells count, hence the + 1: columns 0 to 1 with a step of 8 are 16 wide, and
        // tileSize becomes 15.5 after the margin.
        double w = (maxC - minC + 1) * step_, h = (maxR - minR + 1) * step_;

        json tp{{"type", "TilePrefab"},
                {"isGroupTile", true},
                {"tileArea", area},
                {"checkForObstructingTilesPointA", "#obstructionA"},
                {"checkForObstructingTilesPointB", "#obstructionB"},
                {"tileSize", Vec(w - kTileColliderMargin, h - kTileColliderMargin)}};
        // Attached by a side: the first cell (in authored order) with an opening on that side stands on the
        // connection point, so the group's position is the point plus (root - cell).
        const char* flag[4] = {"canConnectUp", "canConnectRight", "canConnectDown", "canConnectLeft"};
        const char* offset[4] = {"positionOffsetValueUp", "positionOffsetValueRight",
                                 "positionOffsetValueDown", "positionOffsetValueLeft"};
        for (int s = 0; s < 4; ++s) {
            const Cell* entrance = nullptr;
            // Stops at the first match by testing entrance, so reordering cells in the description
            // can move the entrance. The letters are all the connection letters a group may use.
            for (auto& c : p.cells)
                if (!entrance && std::string("ocOC").find(c.edges[size_t(s)]) != std::string::npos)
                    entrance = &c;
            tp[flag[s]] = entrance != nullptr;
            // With root column 0.5, an entrance in column 0 and a step of 8, the x offset is 4:
            // the group's centre lies 4 to the right of the point. A side without an opening gets
            // a zero offset and a false flag.
            tp[offset[s]] = entrance
                                ? Vec((p.rootX - entrance->col) * step_, (p.rootY - entrance->row) * step_)
                                : Vec(0, 0);
        }
        tp["canBeRotated"] = p.rotatable;
        tp["specialCPs"] = special;

        json o{{"name", Full(p.name)}, {"layer", "Tiles"}};
        // The group's own trigger is just 1 by 1; the triggers that cover the area are on the
        // cells.
        o["components"] =
            json::array({tp, json{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", Vec(1, 1)}}});
        // A is the lower left and B the upper right of the bounding box, each pulled inwards. Two
        // cells side by side, with root (0.5, 0) and a step of 8, give (-7.4, -3.4) and (7.4,
        // 3.4).
        double ax = (minC - 0.5 - p.rootX) * step_ + kObstructionInset,
               ay = (minR - 0.5 - p.rootY) * step_ + kObstructionInset;
        double bx = (maxC + 0.5 - p.rootX) * step_ - kObstructionInset,
               by = (maxR + 0.5 - p.rootY) * step_ - kObstructionInset;
        // These ids are the targets of the "#obstructionA" and "#obstructionB" references above,
        // so they must be renamed together.
        o["children"] =
            json::array({json{{"name", "-TILE AREA-"}, {"children", cells}},
                         json{{"name", "Obstruction A"}, {"id", "obstructionA"}, {"position", Vec(ax, ay)}},
                         json{{"name", "Obstruction B"}, {"id", "obstructionB"}, {"position", Vec(bx, by)}}});
        return o;
    }

    // Matches the bare name, without the set's prefix. The pointer stays valid because pieces_
    // does not change after Read.
    const Piece* Find(const std::string& name, const std::string& field) const {
        for (auto& p : pieces_)
            if (p.name == name) return &p;
        Fail(file_, field, "no tile named '" + name + "'");
    }

    // Tells whether a tile or any cell of a group has a point that draws from the corridors
    // catalogue.
    static bool OwnCatalogue(const Piece& p) {
        for (auto& c : p.cells)
            for (char e : c.edges)
                if (e == 'c' || e == 'C' || e == 'S') return true;
        return false;
    }

    json Entry(const Piece& p, double weight) const {
        return json{{"type", "TileTemplate"}, {"tilePrefab", Path(p.file)}, {"spawnChance", weight}};
    }

    // A "tiles" object gives its own weights and overrides those of the pieces; without one, every
    // piece with a weight above 0 goes in, in authored order.
    json Catalogue(const std::string& name, const json& c) const {
        std::string field = "catalogues." + name;
        json tiles = json::array();
        if (c.contains("tiles")) {
            for (auto& [t, w] : c["tiles"].items()) {
                const Piece& p = *Find(t, field + ".tiles");
                // Points of own-catalogue tiles load this catalogue: such a tile in it would contain itself.
                if (name == "corridors" && OwnCatalogue(p))
                    Fail(file_, field + ".tiles." + t,
                         "has points that draw from this catalogue, so it cannot be in it");
                tiles.push_back(Entry(p, w.get<double>()));
            }
        } else {
            for (auto& p : pieces_)
                if (p.weight > 0) tiles.push_back(Entry(p, p.weight));
        }
        if (tiles.empty()) Fail(file_, field, "an empty catalogue can never attach a tile");
        json out{{"type", "TileCollection"}, {"tiles", tiles}};
        // The first tile need not be in the list. Its weight is written as 0.
        if (c.contains("first")) out["firstTile"] = Entry(*Find(c["first"], field + ".first"), 0);
        return out;
    }

    void Write(const fs::path& path, const json& j) const {
        // Binary mode keeps "\n" from being translated, so the bytes are the same on every
        // platform.
        std::ofstream f(path, std::ios::binary);
        f << j.dump(1) << "\n";
        // One test after the output also covers a failed open, since writing to a failed stream
        // does nothing and leaves the error set.
        if (!f) throw Failure{"cannot write " + path.string()};
    }

    json d_;
    // file_ is the description's path and appears only in messages; set_ goes into folders and
    // references; prefix_ goes before the object names.
    std::string file_, set_, prefix_;
    double step_ = 8;
    bool render_ = true;
    // Tiles first, then groups, each in authored order, which also sets the order of entries in an
    // unlisted catalogue.
    std::vector<Piece> pieces_;
};

}  // namespace

// Returns 0 on success, 1 when a set fails and 2 for wrong arguments.
int main(int argc, char** argv) {
    std::vector<std::string> sets;
    std::string out;
    bool render = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value fails this test and ends in the usage message.
        if (a == "--set" && i + 1 < argc)
            sets.push_back(argv[++i]);
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--no-render")
            render = false;
        else {
            std::fprintf(stderr, "usage: tilegen --set FILE [--set FILE...] --out DIR [--no-render]\n");
            return 2;
        }
    }
    if (sets.empty() || out.empty()) {
        std::fprintf(stderr, "usage: tilegen --set FILE [--set FILE...] --out DIR [--no-render]\n");
        return 2;
    }
    // Sets are handled in turn and the first failure ends the run, leaving the files of earlier
    // sets in place.
    for (auto& s : sets) {
        try {
            std::ifstream f(s);
            if (!f) throw Failure{s + ": cannot be read"};
            json d;
            try {
                d = json::parse(f);
            } catch (const json::exception& e) {
                throw Failure{s + ": not valid JSON: " + e.what()};
            }
            Generator(std::move(d), s, render).Run(out);
        } catch (const Failure& e) {
            std::fprintf(stderr, "tilegen: %s\n", e.what.c_str());
            return 1;
        } catch (const json::exception& e) {
            // Catches values of the wrong type, such as a weight given as text, which the library
            // reports without our field path, so the description's name is added here.
            std::fprintf(stderr, "tilegen: %s: %s\n", s.c_str(), e.what());
            return 1;
        }
    }
    return 0;
}
