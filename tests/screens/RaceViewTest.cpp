// What the player sees of a race in the game's own scenes: the player's own racer and its label
// on the race camera, and the in-race screen over it through a whole race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceFlags.hpp"
#include "characters/CameraController.hpp"
#include "characters/CharPositionIndicatorController.hpp"
#include "engine/render/TextMesh.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "characters/PlayerLink.hpp"
#include "engine/physics/Physics.hpp"
#include "race/track/PathFollower.hpp"
#include "foundation/save/DataManager.hpp"
#include "meta/CupData.hpp"
#include "meta/CupHUD.hpp"
#include "meta/CupManager.hpp"
#include "flow/GameManager.hpp"
#include "screens/PreRunScreen.hpp"
#include "screens/ReviveScreen.hpp"
#include "flow/ScoreManager.hpp"
#include "screens/InGameNotificationManager.hpp"
#include "screens/InGameScreen.hpp"
#include "screens/NotificationView.hpp"
#include "ui/UIManager.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"

namespace {

// What an element draws on the screen: the union of its shown graphics' rects (screen pixels).
engine::UiRect Drawn(const engine::GameObject& obj) {
    // Tells the first rectangle from the later ones. Without it the union would start at the
    // origin: a single graphic from 100 to 200 would come out as 0 to 200. If nothing is shown,
    // the result is an empty rectangle, which Overlap treats as touching nothing.
    bool any = false;
    engine::Vec2 lo{0, 0}, hi{0, 0};
    for (engine::Graphic* g : obj.GetComponentsInChildren<engine::Graphic>()) {
        // Graphics that are off or fully transparent take up no room in the picture.
        if (!g->IsActiveAndEnabled() || g->Alpha() <= 0) continue;
        const engine::RectTransform* rt = engine::RectTransform::Of(&g->GetTransform());
        if (!rt) continue;
        const engine::UiRect r = rt->ScreenRect();
        lo = any ? glm::min(lo, r.Min()) : r.Min();
        hi = any ? glm::max(hi, r.Max()) : r.Max();
        any = true;
    }
    return any ? engine::UiRect::MinMax(lo, hi) : engine::UiRect{};
}

// Ignores up to one pixel of shared edge, so neighbours that touch after rounding do not count. A
// spans 0 to 100: a B that starts at 99 is clear of it, one that starts at 98 overlaps. Empty
// rectangles overlap nothing.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.width > 0 && b.width > 0 && a.XMin() < b.XMax() - 1 && b.XMin() < a.XMax() - 1 &&
           a.YMin() < b.YMax() - 1 && b.YMin() < a.YMax() - 1;
}

// Fixture for what a race looks like in play. SetUp only installs the recording platform; each
// test calls Boot itself, because the race number has to be saved before the scenes load. The
// pointers below stay null until Boot has run. StartRace then takes the race to the point where
// the player steers, and the tests step it frame by frame.
class RaceView : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform({}));
    }
    // The game as a player at this race number starts it, up to its ready race.
    void Boot(int raceNum = 0) {
        // Reads the saved settings and changes only the race number, so the other values stay as
        // they were.
        RaceSettings saved = DataManager::GetRaceSettings();
        saved.RaceNum = raceNum;
        DataManager::SetRaceSettings(saved);
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        game = GameManager::Instance();
        player = PlayerController::Instance();
        racer = player->characterController.Get();
        ASSERT_NE(racer, nullptr);
        camera = engine::Camera::Main(E());
        ASSERT_NE(camera, nullptr);
    }
    // The start button, then the countdown to its end: the player steers.
    void StartRace() {
        game->GameStartBtn();
        UntilRacing();
    }
    // Waits in two stages, because the started flag is already set while the countdown is still
    // showing. The second loop ends when control is given or shark mode is on: after a boosted
    // start the shark may be running before the player can steer.
    void UntilRacing() {
        for (int i = 0; i < 600 && !RaceFlags::Of(E()).GameStarted; ++i) Frames(1);
        for (int i = 0; i < 600 && !player->IsControlEnabled() && !racer->SharkModeEnabled(); ++i) Frames(1);
        ASSERT_TRUE(player->IsControlEnabled() || racer->SharkModeEnabled());
    }
    engine::Vec2 Screen() const { return {1080, 1920}; }
    // Projects a world point to pixels in x and y. A z above 0 means the point lies in front of
    // the camera, which the tests check before they trust the other two.
    engine::Vec3 OnScreen(engine::Vec3 world) const { return camera->WorldToScreenPoint(world, Screen()); }
    // A finger held on the track and dragged `pixels` sideways, kept down until `done` or timeout.
    template <class Done>
    bool Drag(float pixels, Done done, int frames = 600) {
        // The finger goes down in the middle of the width, at 30% of the height. It is not lifted
        // here, so the caller has to do that before the next drag.
        engine::Input& input = E().GetInput();
        engine::Vec2 at{input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.3f};
        input.TouchDown(0, at);
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            // Spreads the movement over the first 20 frames: 400 pixels become 20 a frame. After
            // that the finger rests, and `done` is asked after every frame, so the drag can end
            // before its full length.
            if (i < 20) {
                at.x += pixels / 20;
                input.TouchMove(0, at);
            }
            Frames(1);
            if (done()) return true;
        }
        return false;
    }

    GameManager* game = nullptr;
    PlayerController* player = nullptr;
    CharController* racer = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(RaceView, ThePlayersLabelStaysUprightWhenTheRacerRollsUpTheWall) {
    Boot();
    StartRace();
    engine::Transform* board = racer->charRigidContainer->GetTransform().Find("NicknameBoard");
    ASSERT_NE(board, nullptr);
    // First to one side, then twice as far to the other, so the racer crosses the bottom and
    // climbs the opposite wall too.
    for (float drag : {400.0f, -800.0f}) {
        ASSERT_TRUE(Drag(drag, [&] { return std::fabs(racer->GetCurrentRot()) > 60; }))
            << "the drag of " << drag << " rolls the racer up the wall";
        // Still over the rider, and its own up is the picture's up.
        const engine::Vec3 at = OnScreen(board->Position());
        // A second point half a unit along the board's own up. The line between the two projected
        // points shows which way the label stands in the picture.
        const engine::Vec3 above = OnScreen(board->Position() + board->Up() * 0.5f);
        EXPECT_GT(at.z, 0);
        // The arguments are swapped on purpose: atan2(dx, dy) measures the angle from the
        // vertical, and the factor turns radians into degrees. Points 50 pixels apart in height
        // may differ by about 2.6 pixels sideways before the tilt reaches 3 degrees.
        const float tilt = std::atan2(above.x - at.x, above.y - at.y) * 57.2958f;
        EXPECT_NEAR(tilt, 0, 3) << "roll " << racer->GetCurrentRot();
        // Straight over the rider's head in the picture, clear of it.
        const engine::Vec3 body = OnScreen(racer->charRigidContainer->GetTransform().Position());
        // These limits are in pixels: nearly the same column as the body, and at least 100 above
        // it.
        EXPECT_NEAR(at.x, body.x, 20);
        EXPECT_GT(at.y, body.y + 100);
        // Rolled high, the name over the rider reaches past the wall's face in the picture: drawn
        // over the scene, the wall never cuts it.
        const engine::TextMesh* name = board->GetGameObject().GetComponent<engine::TextMesh>();
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->OverScene());
        // Ends this drag, so the next one begins with a new touch in the middle of the screen.
        E().GetInput().TouchUp(0, {0, 0});
    }
}

TEST_F(RaceView, TheRaceScreenStaysWholeOnScreenAndItsMarkersNeverCoverEachOtherOrTheButtons) {
    Boot();
    StartRace();
    InGameScreen* hud = Pelmar::UISystem::UIManager::Instance()->GetScreen<InGameScreen>();
    ASSERT_NE(hud, nullptr);
    engine::Transform* bar = hud->playerProgress->progressBarGroup.Get();
    ASSERT_NE(bar, nullptr);
    const engine::GameObject& player = bar->Find("PlayerIndicator")->GetGameObject();
    const engine::GameObject& leader = bar->Find("LeaderIndicator")->GetGameObject();
    engine::Transform* root = &hud->GetTransform();
    // The parts of the screen that do not move. The two progress markers have to keep clear of
    // each of them.
    const engine::GameObject* fixed[] = {&root->Find("BackButton")->GetGameObject(),
                                         &root->Find("PlayerPos")->GetGameObject(),
                                         &root->Find("LevelPill")->GetGameObject()};
    const engine::UiRect screen{0, 0, static_cast<float>(E().GetInput().ScreenWidth()),
                                static_cast<float>(E().GetInput().ScreenHeight())};
    // Allows one pixel on each side for rounding.
    auto onScreen = [&](const engine::UiRect& r) {
        return r.XMin() >= screen.XMin() - 1 && r.YMin() >= screen.YMin() - 1 && r.XMax() <= screen.XMax() + 1 &&
               r.YMax() <= screen.YMax() + 1;
    };
    NotificationView* notes = InGameNotificationManager::Instance()->GetNotificationView();
    int withLeader = 0, notifications = 0;
    // Runs until the race ends by itself, with a limit on the frames in case it does not.
    for (int frame = 0; frame < 6000 && game->State() == RaceFlowState::Racing; ++frame) {
        Frames(1);
        if (frame == 600) {
            // One landing worth every bonus, and a kick: the race's messages all at once.
            ScoreManager& score = *ScoreManager::Instance();
            score.BonusAirCoins(4.0f, true, true);
            score.BonusPerfectLandCoin();
            score.PlayerKilledSomeone();
            // Each of the three calls must give its own message, and no other may be showing at
            // this moment.
            ASSERT_EQ(notes->Notifications().size(), 3u);
        }
        // Looks at one frame in four. It stands after the bonuses, and 600 is a multiple of 4, so
        // the frame that adds the messages is itself checked.
        if (frame % 4 != 0) continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (engine::Graphic* g : hud->GetGameObject().GetComponentsInChildren<engine::Graphic>()) {
            if (!g->IsActiveAndEnabled() || g->Alpha() <= 0) continue;
            ASSERT_TRUE(onScreen(Drawn(g->GetGameObject()))) << g->GetGameObject().Name();
            if (auto* text = dynamic_cast<engine::Text*>(g)) {
                // The width the text wants against the width it has. This finds a text too long
                // for its label, even if its rectangle lies fully on the screen.
                ASSERT_LE(text->PreferredWidth(), engine::RectTransform::Of(&text->GetTransform())->Rect().width + 1)
                    << "\"" << text->GetText() << "\" fits its label";
            }
        }
        const engine::UiRect mine = Drawn(player);
        for (const engine::GameObject* f : fixed) ASSERT_FALSE(Overlap(mine, Drawn(*f))) << f->Name();
        // The leader's marker is not always shown, so it is compared only while it is active, and
        // those frames are counted for the check at the end.
        if (leader.ActiveInHierarchy()) {
            ++withLeader;
            const engine::UiRect theirs = Drawn(leader);
            ASSERT_FALSE(Overlap(mine, theirs)) << "the markers at " << bar->Find("PlayerIndicator")->LocalPosition().x;
            for (const engine::GameObject* f : fixed) ASSERT_FALSE(Overlap(theirs, Drawn(*f))) << f->Name();
        }
        for (const auto& note : notes->Notifications()) {
            // An entry of the list can be empty.
            if (!note) continue;
            // Counts every message in every frame looked at, so one that stays for several of them
            // adds more than 1.
            ++notifications;
            const engine::UiRect drawn = Drawn(note->GetGameObject());
            ASSERT_TRUE(onScreen(drawn)) << note->Label()->GetText();
            for (const auto& other : notes->Notifications()) {
                // Leaves out the comparison with itself, which would always overlap.
                if (other && other != note) {
                    ASSERT_FALSE(Overlap(drawn, Drawn(other->GetGameObject())));
                }
            }
        }
    }
    // Both counts guard the loop: if the marker or the messages never appeared, their checks would
    // have been skipped and the test would pass without testing them. More than 100 looks, one in
    // four frames, cover over 400 frames of the race.
    EXPECT_GT(withLeader, 100) << "the leader's marker rode along";
    EXPECT_GT(notifications, 0) << "the race showed its notifications";
}

TEST_F(RaceView, ABoostedStartShowsThePlayerAsASharkInItsFloatie) {
    Boot();
    game->GameStartWithBoostBtn("start_boost");  // the video is watched
    engine::Transform* shark = racer->charRigidContainer->GetTransform().Find("SharkVisuals");
    ASSERT_NE(shark, nullptr);
    // Asks for inactive children too, but counts only the renderers that are really on. The same
    // lambda can thus show the shark appearing and, with a count of 0, being gone.
    auto drawn = [&] {
        int meshes = 0;
        for (engine::MeshRenderer* r : shark->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            meshes += r->IsActiveAndEnabled();
        return meshes;
    };
    // Short enough to be still inside the countdown, before shark mode has to be running.
    Frames(30);
    EXPECT_GT(drawn(), 3) << "the countdown already shows the shark";
    UntilRacing();
    ASSERT_TRUE(racer->SharkModeEnabled());
    EXPECT_GT(drawn(), 3);
    HumanoidController* rider = racer->charVisualController->humanoidController.Get();
    ASSERT_NE(rider, nullptr);
    // Checks the whole hierarchy, since the rider can be hidden through a parent.
    EXPECT_FALSE(rider->GetGameObject().ActiveInHierarchy()) << "the shark takes the rider's place";
    // In the picture, where the racer is.
    const engine::Vec3 body = OnScreen(racer->charRigidContainer->GetTransform().Position());
    const engine::Vec3 seen = OnScreen(shark->Position());
    EXPECT_GT(seen.z, 0);
    // Wide limits, in pixels: the shark has to be where the racer is, not exactly on its centre.
    EXPECT_NEAR(seen.x, body.x, 120);
    EXPECT_NEAR(seen.y, body.y, 200);
    // Shark mode ends: the rider is back and the shark gone.
    for (int i = 0; i < 900 && racer->SharkModeEnabled(); ++i) Frames(1);
    // The loop above also stops at its frame limit, so this tells an ended shark mode from one
    // that ran out of frames.
    EXPECT_FALSE(racer->SharkModeEnabled());
    EXPECT_EQ(drawn(), 0);
    EXPECT_TRUE(rider->GetGameObject().ActiveInHierarchy());
}

TEST_F(RaceView, TheCountdownAndTheReviveOfferShowTheCurrentCup) {
    Boot(1);  // the cups are on from the second race
    // Kept as a copy, so both screens are compared with the cup that was current before the race.
    const std::string cup = CupManager::Instance()->CurrentCup()->GetName();
    ASSERT_FALSE(cup.empty());
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    game->GameStartBtn();
    Frames(2);
    CupHUD* widget = ui->GetScreen<PreRunScreen>()->cupHUD.Get();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(widget->_cupName->GetText(), cup);
    UntilRacing();
    PlayerLink& link = PlayerLink::Of(E());
    // Brings up the revive offer. The loop below gives its fade-in up to 120 frames to finish.
    link.PreGameOver();
    link.GameOver();
    ReviveScreen* revive = ui->GetScreen<ReviveScreen>();
    for (int i = 0; i < 120 && !revive->IsOpen(); ++i) Frames(1);
    ASSERT_TRUE(revive->IsOpen());
    // The revive screen has a cup widget of its own, so the one checked in the countdown says
    // nothing about it.
    widget = revive->cupHUD.Get();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(widget->_cupName->GetText(), cup);
}

TEST_F(RaceView, TheCameraKeepsThePlayerInSightThroughTheWholeRaceWindingPiecesIncluded) {
    Boot(1);  // the second race's track winds a full turn round its 360-degree piece
    StartRace();
    CameraController* rig = CameraController::Instance();
    int onTube = 0, inLoop = 0, hiddenRun = 0, longest = 0;
    for (int frame = 0; frame < 12000 && game->State() == RaceFlowState::Racing; ++frame) {
        Frames(1);
        // Only riding on the tube is judged. Leaving it also clears the run, so hidden frames
        // before and after a flight are not added together.
        if (racer->characterStatus() != CharacterStatus::OnTube) {
            hiddenRun = 0;
            continue;
        }
        ++onTube;
        inLoop += racer->pathFollower->isFollowing360Tube;
        // A wall between the camera and the rider's body is all the player would see.
        const engine::Vec3 from = rig->cam->Position();
        // Aims 0.6 above the racer's position, at the rider's body and not at the surface it rides
        // on.
        const engine::Vec3 to = racer->charRigidContainer->GetTransform().Position() + engine::Vec3{0, 0.6f, 0};
        const engine::Vec3 d = to - from;
        // The ray stops half a unit short of its target, so a surface right next to the rider does
        // not count as a wall in between.
        const auto hit = engine::Physics::Raycast(from, engine::Vector3f::Normalized(d),
                                                  engine::Vector3f::Magnitude(d) - 0.5f);
        const bool hidden = hit && hit->gameObject && hit->gameObject->Tag() == "tube";
        // Counts frames in a row, not in total: hidden, hidden, clear, hidden gives a longest run
        // of 2. A wall may pass through the view briefly, but may not stay there.
        hiddenRun = hidden ? hiddenRun + 1 : 0;
        longest = std::max(longest, hiddenRun);
    }
    // These two minimums prove that the race really covered the tube and the full turn. Without
    // them a race that ended early would pass with no hidden frames.
    EXPECT_GT(onTube, 3000);
    EXPECT_GT(inLoop, 300) << "the race rode a 360-degree piece";
    EXPECT_LT(longest, 30) << "frames in a row the player was behind a wall";
}

TEST_F(RaceView, ABotNearTheCameraShowsItsNameOverItsHeadAndFarOnesShowNone) {
    Boot();
    StartRace();
    int close = 0;
    int shownAgain = 0;
    // Whether each bot's name was shown in the frame before, needed to spot the frame in which it
    // returns.
    std::map<const BotController*, bool> wasShown;
    for (int frame = 0; frame < 6000 && game->State() == RaceFlowState::Racing; ++frame) {
        Frames(1);
        for (BotController* bot : BotManager::Instance()->botControllers) {
            CharPositionIndicatorController* label = bot->characterController->charPositionIndicatorController.Get();
            ASSERT_NE(label, nullptr);
            engine::TextMesh* name = label->profileName.Get();
            ASSERT_NE(name, nullptr);
            const bool shown = name->GetGameObject().ActiveInHierarchy();
            // Has to be read before the next line overwrites the entry. A bot without an entry yet
            // does not count as hidden, so its first appearance is not taken for a return.
            const bool hiddenBefore = wasShown.count(bot) && !wasShown[bot];
            wasShown[bot] = shown;
            if (!shown) continue;
            ASSERT_EQ(name->Text(), bot->nickname);
            const engine::Transform& body = bot->characterController->charRigidContainer->GetTransform();
            const engine::Vec3 head = body.Position();
            // A hidden label is left where it was: the frame that shows it again places it.
            ASSERT_LT(engine::Vector3f::Distance(label->GetTransform().Position(), head + body.Up() * 0.2f), 1e-3f)
                << bot->nickname << (hiddenBefore ? ", shown again this frame" : "");
            // Counted after the position check, so each return counted here was also in the right
            // place in its very first frame.
            if (hiddenBefore) ++shownAgain;
            const float d = label->DistanceFromCamera();
            // Far names stay active but are drawn with no opacity, so the colour has to be checked
            // and not only the object.
            if (d >= label->visibilityDistance) {
                ASSERT_EQ(name->GetColor().a, 0) << bot->nickname << " at " << d << " m";
                continue;
            }
            ASSERT_LT(engine::Vector3f::Distance(name->GetTransform().Position(), head), 2.5f) << "over its head";
            // Between 2.5 and the visibility distance the opacity is left open; only a bot this
            // close must have a nearly solid name.
            if (d < 2.5f) {
                ++close;
                ASSERT_GT(name->GetColor().a, 0.8f);
            }
        }
    }
    // Both counts show that the race really had a close bot and a returning name, since the checks
    // inside the loop pass silently when neither occurs.
    EXPECT_GT(close, 0) << "a bot came close to the camera";
    EXPECT_GT(shownAgain, 0) << "a bot's name hidden by the standings showed again";
}

}  // namespace
