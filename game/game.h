// The game as the runner sees it: its controllers and scenes, the persistent services, the
// dish choice and the loading screen.
#pragma once

#include <functional>
#include <string>

namespace eng {
class World;
}

namespace game {

// How the persistent services behave in this run. The runner sets them in the world before the
// first scene; the services read them wherever the run starts (the splash or any scene).
struct ServiceSettings {
  bool enabled = true;  // false: no ad, remote-switch or analytics service at all
  bool offline = false;
  std::string remoteConfigFile;
  double sdkInitDelay = 0.5;
  double adFill = 1;
  double adLoadSeconds = 0.5;
  double adShowSeconds = 2;
  // A full-screen ad waits for the player to close it (a window without a script); otherwise
  // it closes by itself after adShowSeconds.
  bool adPlayerCloses = false;
  // False leaves the run without remote ad switches, as a game whose switches never came up.
  bool remoteSwitches = true;
};

// Registers every controller class and every scene the game knows.
void install(eng::World& world);
// The name of the scene a run starts in by default.
const char* splashSceneName();
// The world's service settings (defaults until the runner sets them).
ServiceSettings& serviceSettings(eng::World& world);
// Creates the ad, remote-switch and analytics services with the world's settings, kept across
// loads, as the splash does; nothing when they are disabled, and no duplicate of one that is
// already there.
void createPersistentServices(eng::World& world);
// The scene of a catalogue number 0..17, or null.
const char* catalogueScene(int number);

// The dish choice (0 daal with rice, 1 idli with vada, 2 aloo paratha, 3 mutton paneer).
void setChoice(int choice);
int choice();

// Called in the frame a station shows its next button (the runner's station screenshots).
void setNextButtonHook(std::function<void()> hook);
void nextButtonShown();

// LoadScene(N) through the loading screen; false (with an error line) when it can't be done.
bool loadThroughLoadingScreen(eng::World& world, int number);

}  // namespace game
