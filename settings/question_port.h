#pragma once

namespace vellantorium {

// Text 157 of the string table, asked when both configuration files exist.
inline constexpr int kBothConfigurationsQuestionId = 157;

// The user interface answers with a Yes/No question box; tests answer directly.
class QuestionPort {
public:
    virtual ~QuestionPort() = default;
    // True for Yes: load the old file.
    virtual bool AskLoadOldConfiguration() = 0;
};

// Where nobody can be asked (the replay tool, a backtest, a risk run): the
// answer is given up front.
class FixedAnswer final : public QuestionPort {
public:
    explicit FixedAnswer(bool loadOld) : loadOld_(loadOld) {}
    bool AskLoadOldConfiguration() override { return loadOld_; }

private:
    bool loadOld_;
};

}  // namespace vellantorium
