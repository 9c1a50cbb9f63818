#include "game/ComponentsDoc.h"

#include "game/Register.h"
#include "platform/core/ComponentReference.h"

namespace game {

std::string ComponentsDoc() {
    RegisterAllTypes();
    std::string page =
        "# Component reference\n"
        "\n"
        "Every behaviour and data asset type that content files may name, generated from the type registry: "
        "each\n"
        "type's declared fields (its `Fields`), their kind, and the value a default-constructed instance "
        "holds,\n"
        "which is what a file gets for a field it does not name. Types are grouped by the folder under "
        "`src/` that\n"
        "registers them, engine folders first. Do not edit by hand: `";
    page += kComponentsDocCommand;
    page +=
        "` writes it again\n"
        "(the tool `componentdoc PATH`), and a test fails while it differs from the registry.\n"
        "\n"
        "Reading the tables: `Ref<T>` is a reference (`\"#id\"` or `\"#id/Child/Path\"` within the file, "
        "else a\n"
        "template path) to an object or to a behaviour of type T; `T asset` is a content path or an inline\n"
        "`{\"type\": ...}`; a list of structs lists each entry's fields under `name[].field`, with the "
        "defaults of a\n"
        "new entry; a `LayerMask` default is `[]` (none), `all`, or its bits as a number. Every behaviour "
        "also\n"
        "takes `\"enabled\"` (default true). What the engine's fields mean: `docs/component-notes.md` and "
        "the\n"
        "headers; the file formats: `docs/engine.md`.\n"
        "\n";
    page += eng::ComponentReference(eng::TypeRegistry::Get());
    return page;
}

}  // namespace game
