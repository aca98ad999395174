/*
 * Supplies the RaceTest base class and the two fakes it connects to a real RaceManager. SetUp
 * creates the manager and a FakeTrack and hands the track over; a test then calls Field to
 * register a player and bots, writes their public fields and drives the manager. The fakes answer
 * queries from those fields and store commands in others, so assertions read plain data.
 */
#pragma once
// A race manager over stand-in racers and a stand-in track of a chosen length: enough to drive
// the standings, the rubber-banding, the finish and the revive without riding a real track.
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "foundation/save/DataManager.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/rules/RaceManager.hpp"
#include "support/EngineFixture.hpp"

// A racer that records what the referee tells it.
class FakeRacer : public engine::Component, public IRaceRacer {
public:
    FakeRacer() = default;
    FakeRacer(const FakeRacer& other) = default;

    bool player = false;
    float distance = 0;
    // The -1 here and in the fields below marks a command that has not arrived, so a test can tell
    // a racer left alone from one told 0.
    int racePos = -1;
    float raceSpeed = 0;
    float totalSpeed = 20;
    float copiedSpeed = -1;
    CharacterStatus status = CharacterStatus::OnTube;
    bool controlEnabled = true, finished = false;
    float finishTime = 0;
    float revivedAt = -1;
    int landAheadCalls = 0;
    float repositionedTo = -1;
    float defaultAngle = -1;
    int iteractionType = -1;
    // Grows by one at each SetRacePosition call, even for an unchanged place, so its size counts
    // the standings steps.
    std::vector<int> positionsSent;

    float DistancePassed() const override { return distance; }
    bool IsPlayer() const override { return player; }
    int CurrentRacePos() const override { return racePos; }
    void SetRacePosition(int p) override {
        racePos = p;
        positionsSent.push_back(p);
    }
    float RaceSpeed() const override { return raceSpeed; }
    void SetRaceSpeed(float s) override { raceSpeed = s; }
    float CurrentTotalSpeed() const override { return totalSpeed; }
    void CopySpeed(const IRaceRacer& source) override { copiedSpeed = source.CurrentTotalSpeed(); }
    CharacterStatus Status() const override { return status; }
    void ReviveCharacter(float d) override {
        revivedAt = d;
        distance = d;
    }
    bool IsControlEnabled() const override { return controlEnabled; }
    bool HasFinishedRace() const override { return finished; }
    float FinishTime() const override { return finishTime; }
    void LandAheadPlayer() override { ++landAheadCalls; }
    // Only noted: distance stays as it was, so the standings do not shift when a bot is told to
    // move. ReviveCharacter, in contrast, does change distance.
    void RepositionBehindPlayer(float d) override { repositionedTo = d; }
    void SetDefaultControlAngle(float a) override { defaultAngle = a; }
    void SetDefaultIteractionType(BotIteractionType t) override { iteractionType = static_cast<int>(t); }
};

// A track that is only a length.
class FakeTrack : public engine::Component, public ILevelGenerator {
public:
    FakeTrack() = default;
    FakeTrack(const FakeTrack& other) = default;
    float length = 1000;
    std::vector<int> scene{4, 2, 7};

    std::vector<engine::Ref<TubeSceneController>>& Tubes() override { return m_Tubes; }
    std::vector<int>& CurrentScene() override { return scene; }
    float SpawnedSceneLength() const override { return length; }
    void OnRaceStart(int) override {}
    void Generate() override {}
    void Clear() override {}
    // The qualified name reaches the component's own transform; an unqualified call would come
    // back to this override and recurse without end.
    engine::Transform& GetTransform() const override { return Component::GetTransform(); }
    TubeSceneController* StartingTube() const override { return nullptr; }
    TubeSceneController* FinishTube() const override { return nullptr; }
    const TrackQuery& Track() const override { return m_Track; }

private:
    std::vector<engine::Ref<TubeSceneController>> m_Tubes;
    TrackQuery m_Track;
};

class RaceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        race = &E().CreateObject("RaceManager").AddComponent<RaceManager>();
        track = &E().CreateObject("Track").AddComponent<FakeTrack>();
        race->SetLevelGenerator(track);
    }
    // The player and n bots, registered; bots start `gap` metres apart ahead of the player.
    void Field(int bots, float gap = 5) {
        player = &E().CreateObject("Player").AddComponent<FakeRacer>();
        player->player = true;
        race->SetPlayer(RaceRacerRef(*player));
        std::vector<RaceRacerRef> refs;
        for (int b = 0; b < bots; ++b) {
            FakeRacer& bot = E().CreateObject("Bot" + std::to_string(b)).AddComponent<FakeRacer>();
            // With the default gap, three bots start at 5, 10 and 15 and the player at 0, so the
            // highest-numbered bot leads and Order gives "210P".
            bot.distance = gap * static_cast<float>(b + 1);
            // The parameter hides the member, hence this->. The member is appended to, so a test
            // calling Field again must clear it first or bots[0] stays the earlier racer.
            this->bots.push_back(&bot);
            refs.emplace_back(bot);
        }
        race->SetBots(std::move(refs));
    }
    // Standings as racer names: P for the player, digits for bots.
    std::string Order() const {
        std::string s;
        // An entry of -1 is the player, others are bot indices. From bot 10 on a name takes two
        // digits, so the string is unambiguous only for up to ten bots.
        for (int e : race->CharactersPositions) s += e == -1 ? std::string("P") : std::to_string(e);
        return s;
    }

    RaceManager* race = nullptr;
    FakeTrack* track = nullptr;
    FakeRacer* player = nullptr;
    std::vector<FakeRacer*> bots;
};
