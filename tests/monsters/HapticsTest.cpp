// The jumpscare and the death rumble a gamepad: a virtual one (SDL's) records what reaches it. Without a pad,
// or with the player's vibration option off, nothing happens and nothing is said.
// Tests reach SDL by its system path: the platform library keeps SDL out of its public interface.
#include <SDL2/SDL.h>

#include "monsters/JumpscareManager.h"
#include "platform/app/Comfort.h"
#include "platform/core/Log.h"
#include "platform/input/Haptics.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Image.h"
#include "support/MonstersFixture.h"

using namespace montest;
using game::DeathManager;

namespace {

// A gamepad that SDL sees as plugged in, which keeps every rumble asked of it.
class VirtualGamepad {
public:
    VirtualGamepad() {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "Test Pad";
        d.userdata = this;
        d.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualGamepad*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        index = SDL_JoystickAttachVirtualEx(&d);
    }
    ~VirtualGamepad() {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    struct Rumble {
        Uint16 low, high;
    };
    int index = -1;
    std::vector<Rumble> rumbles;
};

class MonstersHaptics : public MonstersTest {
protected:
    void SetUp() override {
        MonstersTest::SetUp();
        // Polling SDL (dummy video driver) so that a plugged-in pad is opened as in play.
        input =
            world.AddModule(std::make_unique<eng::InputModule>(eng::InputModule::Devices::Poll, 1280, 720));
        world.Scenes().SetBuildList({{"Test Level", "scenes/test_level"}});
        world.Scenes().SetBuilder([](eng::Scene&) { return true; });
        MakePlayer();
        deaths = world.CreateObject("Managers")->AddComponent<DeathManager>();
        deaths->currentScene = {"Test Level", 0};
        SceneObject* overlay = world.CreateObject("Jumpscare");
        jumpscares = overlay->AddComponent<game::JumpscareManager>();
        world.CreateObject("Smiler", overlay)->AddComponent<eng::Image>();
    }
    game::JumpscareMonster Smiler() const { return {"Smiler", {}}; }

    eng::InputModule* input = nullptr;
    DeathManager* deaths = nullptr;
    game::JumpscareManager* jumpscares = nullptr;
};

}  // namespace

TEST_F(MonstersHaptics, AJumpscareAndTheDeathAfterItRumbleTheGamepad) {
    VirtualGamepad pad;
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    Step();
    ASSERT_EQ(input->OpenGamepadCount(), 1);

    eng::LogCapture log;
    deaths->StartCoroutine(deaths->DeathSequenceCoroutine(Smiler()));
    ASSERT_EQ(pad.rumbles.size(), 1u);  // the jumpscare: at once, hard
    EXPECT_EQ(pad.rumbles[0].low, 65535);
    EXPECT_EQ(pad.rumbles[0].high, 65535);
    StepSeconds(DeathManager::jumpscareDuration + 0.1f);
    ASSERT_EQ(pad.rumbles.size(), 2u);  // the death, as the level starts over: softer
    EXPECT_LT(pad.rumbles[1].low, pad.rumbles[0].low);
    EXPECT_GT(pad.rumbles[1].low, 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0) << log.Problems();
}

TEST_F(MonstersHaptics, VibrationOffOrNoPadMeansNothingAndNoComplaint) {
    struct Case {
        const char* what;
        bool pad, haptics;
        size_t rumbles;
        int requests;
    };
    const Case cases[] = {
        {"a pad, vibration on", true, true, 1, 1},
        {"a pad, vibration off", true, false, 0, 0},
        {"no pad", false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<VirtualGamepad> pad;
        if (c.pad) pad = std::make_unique<VirtualGamepad>();
        Step();
        ASSERT_EQ(input->OpenGamepadCount(), c.pad ? 1 : 0);
        eng::Comfort().haptics = c.haptics;
        eng::LogCapture log;
        const int before = eng::Haptics::RequestCount();
        jumpscares->PlayJumpscare(Smiler());
        EXPECT_EQ(eng::Haptics::RequestCount() - before, c.requests);
        if (pad) {
            EXPECT_EQ(pad->rumbles.size(), c.rumbles);
        }
        EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0) << log.Problems();
        pad.reset();
        Step();
    }
}

TEST(MonstersHapticsHeadless, ARumbleWithoutAnInputModuleIsANoOp) {
    eng::World world;
    world.CreateScene("Test");
    eng::LogCapture log;
    eng::Haptics::Rumble(1, 0.5f);
    eng::Haptics::Rumble(0, 0.5f);  // nothing to feel
    eng::Haptics::Rumble(1, -1);    // nor here
    EXPECT_TRUE(log.entries.empty());
}
