/*
 * Puts a Yes/No question in the active language over the bound window and returns the answer.
 */
#include "question_box.h"

#include "ui_ids.h"

namespace vellantorium {

bool QuestionBox::AskLoadOldConfiguration() {
    return messages_.AskYesNo(window_, resources_.QText(kAppTitleTextId),
                              resources_.QText(kBothConfigurationsQuestionId));
}

}  // namespace vellantorium
