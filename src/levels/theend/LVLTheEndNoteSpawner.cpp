/*
 * Clones the note template onto randomly drawn points at start and hands each clone its number.
 * Validate demands a template that carries LVLTheEndNote, since the number is stored in that
 * component.
 */
#include "levels/theend/LVLTheEndNoteSpawner.h"

#include "levels/theend/LVLTheEndNote.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace game {

void LVLTheEndNoteSpawner::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("numNotesToSpawn", numNotesToSpawn);
    v("possibleSpawnpoints", possibleSpawnpoints);
    v("note", note);
}

std::string LVLTheEndNoteSpawner::Validate() const {
    if (numNotesToSpawn < 0) return "numNotesToSpawn: must not be negative";
    if (!note) return "note: missing (the note template)";
    if (!note->GetComponent<LVLTheEndNote>()) return "note: the template carries no LVLTheEndNote";
    return {};
}

void LVLTheEndNoteSpawner::AutodetectSpawnpoints() {
    possibleSpawnpoints.clear();
    const eng::SceneObject* self = gameObject();
    for (size_t i = 0; i < self->ChildCount(); ++i) possibleSpawnpoints.emplace_back(self->GetChild(i));
}

void LVLTheEndNoteSpawner::Start() {
    const eng::SceneObject* tmpl = note.Get();
    if (!tmpl) return;
    int k = 1;
    for (const auto& point : GetRandomItemsFromList(possibleSpawnpoints, numNotesToSpawn)) {
        // An empty reference uses up a draw but no number: with four drawn and one empty, the
        // notes are numbered 1 to 3 without a gap.
        if (!point) continue;
        const float turn = float(eng::Random::Range(0, 360));
        eng::SceneObject* clone = eng::Instantiate(tmpl, point->position(), {0, 0, turn});
        // The number has to be in place before the clone's own Start, which derives letter and
        // digit from it.
        if (LVLTheEndNote* n = clone ? clone->GetComponent<LVLTheEndNote>() : nullptr) n->noteNumber = k;
        ++k;
    }
}

}  // namespace game
