#pragma once

#include "question_port.h"

namespace vellantorium::testing {

// Answers the question of which configuration to load as told, and counts how
// often it was asked.
class AnsweringQuestion final : public QuestionPort {
public:
    explicit AnsweringQuestion(bool loadOld = false) : loadOld_(loadOld) {}
    bool AskLoadOldConfiguration() override {
        ++asked;
        return loadOld_;
    }
    int asked = 0;

private:
    bool loadOld_;
};

}  // namespace vellantorium::testing
