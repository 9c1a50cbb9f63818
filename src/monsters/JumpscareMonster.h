#pragma once
// What a killing monster shows and plays when it kills: the name of the UI object that holds its picture,
// and the audio source whose clip is its scream. Authored inside MonsterAttack.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"

namespace game {

struct JumpscareMonster {
    std::string monsterName;
    eng::Ref<eng::AudioSource> jumpscareSFX;

    void Fields(eng::FieldVisitor& v) {
        v("monsterName", monsterName);
        v("jumpscareSFX", jumpscareSFX);
    }
};

}  // namespace game
