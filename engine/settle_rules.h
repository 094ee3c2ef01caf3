#pragma once

namespace vellantorium {

// Money: float32 values, each change computed in double and stored at once.
inline float AddMoney(float value, double amount) {
    return static_cast<float>(static_cast<double>(value) + amount);
}

// New bets after a spin: as many as there are free places, or with fewer
// candidates than places all of them, or none when bets must fill every place.
inline int BetsToStart(int candidates, int free, bool alwaysMaxBets) {
    if (candidates >= free) return free;
    return alwaysMaxBets ? 0 : candidates;
}

}  // namespace vellantorium
