// The End's terminal as the level authors it: opened with E, the code typed without a click, a wrong code
// told on screen and typed again.
#include "levels/theend/LVLTheEndComputerMenu.h"
#include "levels/theend/LVLTheEndComputerState.h"
#include "levels/theend/LVLTheEndPasswordGenerator.h"
#include "levels/theend/PaperMaskMovement.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerMovement.h"
#include "support/LevelWorld.h"

namespace {

class LevelsTheEndTerminalLevel : public leveltest::LevelWorld {
protected:
    void TypeDigits(const std::string& digits) {
        for (char d : digits) {
            eng::Input::InjectText(std::string(1, d));
            Step();
        }
    }
};

TEST_F(LevelsTheEndTerminalLevel, AWrongCodeIsToldOnScreenAndTheRightOneTypedAgainOpensTheProgram) {
    Install(true);
    ASSERT_NE(Load("The End", 5), nullptr);
    StepSeconds(3);  // the level's fade-in
    if (auto* mask = world.FindObjectOfType<game::PaperMaskMovement>()) mask->gameObject()->SetActive(false);
    auto* computer = world.FindObjectOfType<game::LVLTheEndComputerState>();
    auto* menu = world.FindObjectOfType<game::LVLTheEndComputerMenu>();
    ASSERT_TRUE(computer && menu);
    eng::SceneObject* player = world.FindObjectOfType<game::PlayerMovement>()->gameObject();
    player->SetPosition(computer->gameObject()->position() + eng::Vec3(0, -2, 0));
    eng::Physics2D::SyncTransforms();
    Step(2);
    Press(eng::Key::E);
    ASSERT_TRUE(menu->IsOpen());

    const std::string code = std::to_string(game::LVLTheEndPasswordGenerator::Run().password);
    std::string wrong = code;
    wrong[3] = wrong[3] == '9' ? '0' : char(wrong[3] + 1);
    TypeDigits(wrong);  // no click: the first empty field takes the digits
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(menu->numberInputs[i]->text, std::string(1, wrong[i]));
    Press(eng::Key::Enter);
    ASSERT_TRUE(menu->entryMessage);
    EXPECT_TRUE(menu->entryMessage->gameObject()->activeInHierarchy());
    EXPECT_EQ(menu->entryMessage->text, "ACCESS DENIED - WRONG CODE");
    EXPECT_EQ(menu->currentEntry, std::stoi(wrong));
    for (auto& f : menu->numberInputs) EXPECT_EQ(f->text, "") << "emptied for the next try";
    const auto frame = DrawFrame();
    EXPECT_GT(frame.MeanBrightness(0, 0, frame.width, frame.height), 1.0);
    Screenshot("terminal_wrong_code");

    TypeDigits(code);  // an equal digit in the same place counts again
    EXPECT_FALSE(menu->entryMessage->gameObject()->activeInHierarchy());
    Press(eng::Key::Enter);
    EXPECT_TRUE(menu->h97menu->activeInHierarchy());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << log.Problems();
}

}  // namespace
