/*
 * Shows a coding field as a grid of line edits and turns the edited texts back into a field. The
 * constructor fills the cells from gridTextsOf, CodingGrid places them whenever it is resized, and
 * accept reads them all back through codingFieldFromGrid. editCodingField shows the dialog through
 * the runner kept here, or modally, and copies the field out only after OK.
 */
#include "app/kodierfelddialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cassert>

#include "app/qttext.h"
#include "core/sprachlisten.h"

namespace lumor {

namespace {

// Created on first use and shared by every call; while it is empty, editCodingField falls back to
// exec().
CodingFieldDialogRunner& dialogRunner() {
    static CodingFieldDialogRunner runner;
    return runner;
}

// Cells are stored column by column from 1-based a and b: with kCodingSide 5, cell [2][3] sits at
// (2-1)·5 + (3-1) = 7.
std::size_t indexOf(int a, int b) {
    return static_cast<std::size_t>((a - 1) * kCodingSide + (b - 1));
}

// The area of the grid: each cell a fifth of its width and height less 2 pixels.
class CodingGrid : public QWidget {
  public:
    explicit CodingGrid(std::array<QLineEdit*, kCodingSide * kCodingSide>& cells) : cells_(cells) {
        setMinimumSize(150, 150);
    }

  protected:
    // Column a goes to x and row b to y, each cell 1 pixel inside its slot: at a width of 150, w
    // is 30 and column 2 starts at x 31 with width 28. Pixels left over by the integer division
    // stay empty at the right and bottom.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int w = width() / kCodingSide;
        const int h = height() / kCodingSide;
        for (int a = 1; a <= kCodingSide; ++a)
            for (int b = 1; b <= kCodingSide; ++b)
                cells_[indexOf(a, b)]->setGeometry((a - 1) * w + 1, (b - 1) * h + 1, w - 2, h - 2);
    }

  private:
    std::array<QLineEdit*, kCodingSide * kCodingSide>& cells_;
};

}  // namespace

CodingFieldDialog::CodingFieldDialog(const CodingField& field, const LanguageLists& lists,
                                     QWidget* parent)
    : QDialog(parent), field_(field) {
    setWindowTitle(toQt(lists.caption(360)));
    setMinimumSize(200, 200);
    auto* column = new QVBoxLayout(this);
    grid_ = new CodingGrid(cells_);
    QFont font(QStringLiteral("Arial"), 16, QFont::Bold);
    const CodingGridTexts texts = gridTextsOf(field);
    for (int a = 1; a <= kCodingSide; ++a)
        for (int b = 1; b <= kCodingSide; ++b) {
            auto* edit = new QLineEdit(grid_);
            edit->setFont(font);
            edit->setAlignment(Qt::AlignCenter);
            edit->setText(
                toQt(texts[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)]));
            cells_[indexOf(a, b)] = edit;
        }
    // Tab walks the grid row by row, as it reads.
    for (std::size_t i = 1; i < cells_.size(); ++i) {
        const int prev = static_cast<int>(i - 1);
        const int cur = static_cast<int>(i);
        setTabOrder(cell(prev % kCodingSide + 1, prev / kCodingSide + 1),
                    cell(cur % kCodingSide + 1, cur / kCodingSide + 1));
    }
    column->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(toQt(lists.caption(361)));
    cancel_ = new QPushButton(toQt(lists.caption(362)));
    clear_ = new QPushButton(toQt(lists.caption(363)));
    // Only OK is default and auto-default, so Enter in a cell closes with OK and never clears or
    // cancels.
    ok_->setDefault(true);
    for (QPushButton* b : {ok_, cancel_, clear_}) {
        b->setAutoDefault(b == ok_);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &CodingFieldDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &CodingFieldDialog::reject);
    connect(clear_, &QPushButton::clicked, this, &CodingFieldDialog::clearGrid);
    resize(260, 300);
}

QLineEdit* CodingFieldDialog::cell(int a, int b) const {
    assert(a >= 1 && a <= kCodingSide && b >= 1 && b <= kCodingSide);
    return cells_[indexOf(a, b)];
}

void CodingFieldDialog::accept() {
    CodingGridTexts texts;
    for (int a = 1; a <= kCodingSide; ++a)
        for (int b = 1; b <= kCodingSide; ++b)
            texts[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)] =
                fromQt(cell(a, b)->text());
    field_ = codingFieldFromGrid(texts);
    QDialog::accept();
}

void CodingFieldDialog::clearGrid() {
    for (QLineEdit* c : cells_) c->clear();
}

CodingFieldDialogRunner setCodingFieldDialogRunner(CodingFieldDialogRunner runner) {
    // The old runner is moved out before the new one goes in and is handed back, so a test can
    // restore it when done.
    CodingFieldDialogRunner previous = std::move(dialogRunner());
    dialogRunner() = std::move(runner);
    return previous;
}

bool editCodingField(CodingField& field, const LanguageLists& lists, QWidget* parent) {
    CodingFieldDialog dialog(field, lists, parent);
    if (dialogRunner())
        dialogRunner()(dialog);
    else
        dialog.exec();
    // A runner that never accepts leaves the result Rejected, so the field stays as it was.
    if (dialog.result() != QDialog::Accepted) return false;
    field = dialog.field();
    return true;
}

}  // namespace lumor
