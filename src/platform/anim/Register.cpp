/*
 * Binds the anim classes to the type names content uses; the controller and clip are registered as
 * assets, Animator is not.
 */
#include "platform/anim/Register.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/TypeInfo.h"

namespace eng {

void RegisterAnimTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<Animator>("Animator");
    r.RegisterAsset<AnimatorController>("AnimatorController");
    r.RegisterAsset<AnimationClip>("AnimationClip");
}

}  // namespace eng
