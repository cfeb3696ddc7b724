// LaunchSettings.h: the stored settings every launch seeds, apart from the scene set-up.
#pragma once

namespace tarnwick {

// The settings part of the launch sequence, in its order: the skin is "A", the launch is
// counted, the one-time grant of 100 coins is given on the first launch of an installation only
// (a later launch keeps whatever balance is stored, 0 included), and sound is on for a new
// installation (afterwards the stored choice holds).
// GameApplication runs the skin step first and the rest after the design set-up; the two halves
// touch disjoint keys. Game thread, once per launch.
void seedSkinAtLaunch();
void seedCountersAtLaunch();
void seedSoundAtLaunch();

}  // namespace tarnwick
