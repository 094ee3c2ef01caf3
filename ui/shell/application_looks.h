#pragma once

namespace vellantorium {

inline constexpr int kDefaultLook = 216;  // "Черный стиль"

// The eleven visual styles by their command ids, 205 to 210 and 215 to 219.
// Each is a Qt style with a palette of its own, applied to the whole program.
// 211 to 214 take the Office 2007 style in the colours it had last (black at
// first). Any other id is taken as the default.
class ApplicationLooks {
public:
    void Apply(int id);
    // The style the program shows now: a look's id, never 211 to 214.
    int Shown() const { return shown_; }

private:
    int office2007_ = kDefaultLook;
    int shown_ = 0;
};

}  // namespace vellantorium
