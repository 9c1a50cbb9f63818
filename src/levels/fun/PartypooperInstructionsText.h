#pragma once
// The party level's hint: the first time a partypooper stands well inside the view (the middle band that
// indentValue leaves on each axis) with no wall of wallMask between it and the player, this text moves under
// the partypooper at positionOffsetValue, plays its "Display Text" animation and sound once, and is removed
// when the clip has played.
//
// Content type "PartypooperInstructionsText" on a Text that has no canvas (it draws at its world position),
// next to the Animator named by `instructionsTextAnimator`: `player` (found at start), `partypooperName`,
// `wallMask`, `indentValue` (0.2), `positionOffsetValue`, `displayTextAnimationClip` (its length is the
// display time), `displayingInstructionsText`.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {
class Animator;
class AnimationClip;
}  // namespace eng

namespace game {

class PartypooperInstructionsText : public eng::Behaviour {
public:
    eng::Ref<eng::SceneObject> player;
    std::string partypooperName = "partypooper";
    eng::LayerMask wallMask;
    float indentValue = 0.2f;
    eng::Vec2 positionOffsetValue;
    eng::Ref<eng::Animator> instructionsTextAnimator;
    eng::AnimationClip* displayTextAnimationClip = nullptr;
    bool displayingInstructionsText = false;

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // A viewport point inside the band [indent, 1 - indent] on both axes, bounds included.
    static bool MonsterInCameraViewport(eng::Vec2 monsterViewPos, float indentValue);
    eng::Task DisplayInstructionsText(eng::SceneObject* monster);
};

}  // namespace game
