#pragma once
// The progression features on a headless host: the features built for the host's game and their
// hooks stacked over the host's own, installed before play starts so that loading reads the
// homestead and the punch card. Tests, the simulator and the balance bot use it.
#include "progression/Progression.h"
#include "quests/QuestGameplayHooks.h"
#include "simulation/GameHost.h"
#include "simulation/RecordingHooks.h"

#include <memory>

using ProgressionHooks = ProgressionGameplayHooks<QuestGameplayHooks<RecordingHooks>>;

class ProgressionAttachment {
public:
    // `host` must have been built without continuing the game (GameHostOptions::continueGame
    // false) and must outlive the attachment.
    explicit ProgressionAttachment(GameHost& host, SceneLoader* loader = nullptr);
    // Gives the controller its host's hooks back.
    ~ProgressionAttachment();
    ProgressionAttachment(const ProgressionAttachment&) = delete;
    ProgressionAttachment& operator=(const ProgressionAttachment&) = delete;

    // What the host does when it continues: play starts and, when asked, its catch-up runs to
    // its end.
    void Continue(bool finishCatchup = true);

    Progression& Features() { return *m_Progression; }
    ProgressionHooks& Hooks() { return m_Hooks; }

private:
    GameHost& m_Host;
    ProgressionHooks m_Hooks;
    std::unique_ptr<Progression> m_Progression;
};

// A host with the progression attached, built and continued as GameHost would be.
class ProgressionGame {
public:
    explicit ProgressionGame(GameHostOptions options = {});
    ~ProgressionGame();

    GameHost& Host() { return *m_Host; }
    Gameplay& Game() { return m_Host->Game(); }
    Database& Catalogue() { return m_Host->Catalogue(); }
    Progression& Features() { return m_Attachment->Features(); }
    // What the game told the outside world.
    ProgressionHooks& Recorder() { return m_Attachment->Hooks(); }

private:
    std::unique_ptr<GameHost> m_Host;
    std::unique_ptr<ProgressionAttachment> m_Attachment;
};
