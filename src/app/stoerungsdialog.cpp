/*
 * Builds the dialog for choosing a disturbance tool and a repeat count, and writes the choice into
 * the settings only through accept. disturbFromMenu shows the dialog through a replaceable runner
 * and destroys it by ending its scope. It then reads the tool and count back from the settings and
 * passes them to applyDisturbance, together with the matrices' circle radius, sprinkle count and
 * the session's random source.
 */
#include "app/stoerungsdialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "app/qttext.h"
#include "core/zahlen.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

constexpr int kTitleCaption = 200;
constexpr int kFirstChoiceCaption = 201;  // 201 to 204 in the order of the tools
constexpr int kCountCaption = 205;
constexpr int kOkCaption = 206;

// A function-local static, created on first use. While it holds an empty function, the dialog runs
// modally.
DisturbanceDialogRunner& dialogRunner() {
    static DisturbanceDialogRunner runner;
    return runner;
}

DisturbanceKind kindOf(DisturbanceTool tool) {
    // Converts by numeric value only, so each DisturbanceTool must share its number with the
    // matching DisturbanceKind.
    return static_cast<DisturbanceKind>(static_cast<int>(tool));
}

}  // namespace

DisturbanceDialog::DisturbanceDialog(const LanguageLists& lists, Settings& settings,
                                     QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(toQt(lists.caption(kTitleCaption)));
    auto* column = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        choices_[i] =
            new QRadioButton(toQt(lists.caption(kFirstChoiceCaption + static_cast<int>(i))));
        group->addButton(choices_[i]);
        column->addWidget(choices_[i]);
    }
    // choice indexes choices_ by the tool's value, so the stored tool must lie in 0 to 3.
    choice(disturbanceToolOf(settings))->setChecked(true);

    auto* countRow = new QHBoxLayout;
    countLabel_ = new QLabel(toQt(lists.caption(kCountCaption)));
    count_ =
        new QLineEdit(QString::number(settings.disturbanceRuns > 0 ? settings.disturbanceRuns : 1));
    countLabel_->setBuddy(count_);
    countRow->addWidget(countLabel_);
    countRow->addWidget(count_);
    column->addLayout(countRow);

    auto* buttonRow = new QHBoxLayout;
    ok_ = new QPushButton(toQt(lists.caption(kOkCaption)));
    ok_->setDefault(true);
    buttonRow->addStretch();
    buttonRow->addWidget(ok_);
    buttonRow->addStretch();
    column->addLayout(buttonRow);
    connect(ok_, &QPushButton::clicked, this, &DisturbanceDialog::accept);
}

DisturbanceTool DisturbanceDialog::chosenTool() const {
    for (std::size_t i = 0; i < choices_.size(); ++i)
        if (choices_[i]->isChecked()) return static_cast<DisturbanceTool>(i);
    // Fallback for when no button is checked.
    return DisturbanceTool::WateringCan;
}

void DisturbanceDialog::accept() {
    settings_.disturbance = kindOf(chosenTool());
    // Both settings change only here. Closing the dialog any other way leaves them untouched.
    settings_.disturbanceRuns = disturbanceCountFrom(count_->text());
    QDialog::accept();
}

int disturbanceCountFrom(const QString& text) {
    const auto number = wholeNumber(fromQt(text));
    if (!number) return 1;
    // Text that is not a whole number gives 1. Numbers beyond the int range are clamped, so
    // 99999999999 becomes INT_MAX, while negative counts pass through unchanged.
    return static_cast<int>(std::clamp<long long>(*number, INT_MIN, INT_MAX));
}

DisturbanceTool disturbanceToolOf(const Settings& settings) {
    return static_cast<DisturbanceTool>(static_cast<int>(settings.disturbance));
}

DisturbanceDialogRunner setDisturbanceDialogRunner(DisturbanceDialogRunner runner) {
    // The old runner is moved out before the new one is moved in, and is returned so the caller
    // can put it back.
    DisturbanceDialogRunner previous = std::move(dialogRunner());
    dialogRunner() = std::move(runner);
    return previous;
}

void disturbFromMenu(Session& session, MatrixIndex which, QWidget* parent) {
    {
        DisturbanceDialog dialog(session.lists, session.settings, parent);
        if (dialogRunner())
            dialogRunner()(dialog);
        else
            dialog.exec();
    }
    const Settings& s = session.settings;
    // Reads the settings rather than the dialog, so after a cancel the previous tool and count are
    // applied.
    applyDisturbance(session.matrices[which], disturbanceToolOf(s), s.disturbanceRuns,
                     session.matrices.circleRadius, session.matrices.sprinkleCount, session.random);
}

}  // namespace lumor
