#pragma once
// The parts of one running game that player actions work on. The controller is always there;
// the progression and the services are null only in a game built without them, where the
// actions that need them are refused.
class Gameplay;
class GameServices;
class Progression;

struct GameParts {
    Gameplay& game;
    Progression* progression = nullptr;
    GameServices* services = nullptr;
};
