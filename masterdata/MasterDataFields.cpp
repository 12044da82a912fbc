// Building the fields of a master-data window and clearing them.
#include "masterdata/MasterDataWindow.h"

#include "ui/BoxEvents.h"
#include "ui/KeyFilters.h"
#include "ui/Panels.h"
#include "ui/TextBoxBehaviour.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// LabelWidth is the width of each label panel and FieldWidth the width of each box. List fields
// take half of FieldWidth.
constexpr int LabelWidth = 96;
constexpr int FieldWidth = 230;

// Typing and pasting stop at the limit; a longer text the box was given stays whole and may
// shrink.
class TypingLimit : public QObject
{
public:
    // The filter is parented to its box, so it is deleted together with the box.
    TypingLimit(QLineEdit *box, int limit, int kind)
        : QObject(box), m_box(box), m_limit(limit), m_kind(kind)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // kept is what stays after the selection is replaced, and room is how many new characters
        // still fit. The limit rises to the current length when that is longer. For example, with
        // limit 5 and text "1234567" with 2 selected, kept is 5 and room is max(5,7)−5 = 2. With
        // nothing selected, room is 0.
        const qsizetype kept = m_box->text().size() - m_box->selectedText().size();
        const qsizetype room = qMax<qsizetype>(m_limit, m_box->text().size()) - kept;
        // A paste is always swallowed, even in a read-only box. The clipboard text is filtered and
        // cut to room, so a paste never goes past the limit.
        if (key->matches(QKeySequence::Paste)) {
            const QString pasted = modUI::FilterPastedText(QGuiApplication::clipboard()->text(),
                                                           m_kind, false, 0);
            if (!m_box->isReadOnly())
                m_box->insert(pasted.left(qMax<qsizetype>(0, room)));
            return true;
        }
        const QString typed = key->text();
        // Keys with no text, or with a control character first (such as Backspace), go on to the
        // box. This is why a longer text can still be shortened when room is 0.
        if (typed.isEmpty() || typed.at(0).unicode() < 32)
            return false;
        return typed.size() > room;
    }

private:
    QLineEdit *m_box;
    int m_limit;
    int m_kind;
};

} // namespace

// Rows go to the last tab page when pages exist, otherwise to m_form. The beside flag applies to a
// single call and is reset every time. A label puts its panel in column 0, or column 2 beside the
// previous row, with the control one column to its right.
void MasterDataWindow::addRow(const QString &label, QWidget *control)
{
    QGridLayout *form = m_form;
    QWidget *owner = m_pages ? m_pages->widget(m_pages->count() - 1) : m_fieldsArea;
    if (m_pages)
        form = static_cast<QGridLayout *>(owner->layout());
    const bool beside = m_besideNext && form->rowCount() > 0;
    m_besideNext = false;
    const int row = beside ? form->rowCount() - 1 : form->rowCount();
    const int column = beside ? 2 : 0;
    // A null label adds no panel, but the control still takes the second column of its pair. An
    // empty non-null label still makes an empty panel.
    if (!label.isNull()) {
        QLabel *panel = modUI::CreateLabelPanel(label, owner, LabelWidth);
        panel->setObjectName(control->objectName() + QStringLiteral("_Label"));
        // m_labels lets labelOf find a control's label panel later. The panel's object name is the
        // control's name with "_Label" added.
        m_labels.insert(control, panel);
        form->addWidget(panel, row, column);
    }
    control->setParent(owner);
    form->addWidget(control, row, column + 1);
}

// Places the control in the first free column of the last row, starting at column 2.
void MasterDataWindow::addBeside(QWidget *control)
{
    QWidget *owner = m_pages ? m_pages->widget(m_pages->count() - 1) : m_fieldsArea;
    auto *form = static_cast<QGridLayout *>(owner->layout());
    const int row = form->rowCount() - 1;
    int column = 2;
    while (form->itemAtPosition(row, column))
        ++column;
    control->setParent(owner);
    form->addWidget(control, row, column);
}

void MasterDataWindow::addIdentifierPanel(const QString &objectName)
{
    m_idPanel = modUI::CreateValuePanel(this, FieldWidth);
    m_idPanel->setObjectName(objectName);
    addRow(QStringLiteral("流水編號"), m_idPanel);
}

QLineEdit *MasterDataWindow::addIdentifierBox(const QString &objectName, const QString &label, int keyKind)
{
    m_idBox = new QLineEdit(this);
    m_idBox->setObjectName(objectName);
    // The identifier's length comes from the definition.
    m_idBox->setMaxLength(m_definition.identifierLength);
    m_idBox->setFixedWidth(FieldWidth);
    modUI::SetTextColor(m_idBox, Qt::blue);
    modUI::AttachTextBox(m_idBox, keyKind);
    // A typed code counts as the current identifier once the clerk leaves its box.
    connect(m_idBox, &QLineEdit::editingFinished, this, [this] {
        // For example, " ab1 " becomes "AB1" both in the box and in m_currentId.
        m_idBox->setText(m_idBox->text().trimmed().toUpper());
        m_currentId = m_idBox->text();
    });
    // The window that makes the codes offers no picker of existing ones: Enter moves on.
    modUI::OnEnter(m_idBox, [this] { return focusNextChild(); });
    addRow(label, m_idBox);
    return m_idBox;
}

QLineEdit *MasterDataWindow::addTextField(const QString &objectName, const QString &label,
                                          const QString &column, int maxLength, int keyKind,
                                          FieldKind kind)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(objectName);
    // QLineEdit cuts any text it is given to its maximum length. Number boxes therefore get no
    // maximum, and TypingLimit applies the limit to typing only.
    if (kind != FieldKind::Number)
        box->setMaxLength(maxLength);
    box->setFixedWidth(FieldWidth);
    modUI::AttachTextBox(box, keyKind);
    if (kind == FieldKind::Number) // a stored number is shown whole, however long
        box->installEventFilter(new TypingLimit(box, maxLength, keyKind));
    addRow(label, box);
    addField(box, column, kind);
    return box;
}

QCheckBox *MasterDataWindow::addCheckField(const QString &objectName, const QString &caption,
                                           const QString &label, const QString &column)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(objectName);
    // An empty label becomes a null one, so addRow draws no label panel for the check box.
    addRow(label.isEmpty() ? QString() : label, check);
    addField(check, column, FieldKind::Flag);
    return check;
}

QComboBox *MasterDataWindow::addListField(const QString &objectName, const QString &label,
                                          const QString &column, const QStringList &items)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(objectName);
    combo->addItems(items);
    combo->setFixedWidth(FieldWidth / 2);
    addRow(label, combo);
    addField(combo, column, FieldKind::ListNumber);
    return combo;
}

QComboBox *MasterDataWindow::addComboField(const QString &objectName, const QString &label,
                                           const QString &column, const QString &statement,
                                           const QString &shownColumn, const QString &boundColumn)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(objectName);
    combo->setFixedWidth(FieldWidth);
    // fillCombos and showStoredChoice read these two column names back when filling the list and
    // looking up a stored value.
    combo->setProperty("shownColumn", shownColumn);
    combo->setProperty("boundColumn", boundColumn);
    addRow(label, combo);
    addField(combo, column, FieldKind::DataCombo, statement);
    return combo;
}

void MasterDataWindow::setComboValue(QComboBox *combo, qint32 value)
{
    // A value missing from the list gives index −1, which leaves no item selected.
    combo->setCurrentIndex(combo->findData(value));
}

bool MasterDataWindow::comboHasNumber(const QComboBox *combo)
{
    // With no item selected, the data is empty and does not read as a number. writeFields then
    // leaves the column unwritten.
    bool ok = false;
    combo->currentData().toString().toDouble(&ok);
    return ok;
}

void MasterDataWindow::addPage(const QString &title)
{
    // The tab widget is made on the first page and takes the next row of m_form across two
    // columns. Fields added before it stay in m_form.
    if (!m_pages) {
        m_pages = new QTabWidget(m_fieldsArea);
        m_pages->setObjectName(QStringLiteral("tabMain"));
        m_form->addWidget(m_pages, m_form->rowCount(), 0, 1, 2);
    }
    auto *page = new QWidget(m_pages);
    // Each page has its own grid, which addRow and addBeside fill from then on.
    new QGridLayout(page);
    m_pages->addTab(page, title);
}

void MasterDataWindow::addField(QWidget *control, const QString &column, FieldKind kind,
                                const QString &statement)
{
    Field field;
    field.control = control;
    field.column = column;
    field.kind = kind;
    field.statement = statement;
    // Fields keep the order in which they were added. readFields and writeFields walk them in that
    // order.
    m_fields.append(field);
}

MasterDataWindow::Field *MasterDataWindow::fieldOf(QWidget *control)
{
    // A control that is not a field gives null. Because of this, setFieldWritten and
    // setFieldTrimmed do nothing for such a control.
    for (Field &field : m_fields)
        if (field.control == control)
            return &field;
    return nullptr;
}

const MasterDataWindow::Field *MasterDataWindow::fieldOf(QWidget *control) const
{
    for (const Field &field : m_fields)
        if (field.control == control)
            return &field;
    return nullptr;
}

QString MasterDataWindow::storedText(QLineEdit *box) const
{
    const Field *field = fieldOf(box);
    // A box that is not a field gives its text as it is.
    return field && field->trimmed ? box->text().trimmed() : box->text();
}

void MasterDataWindow::setFieldWritten(QWidget *control, bool written)
{
    if (Field *field = fieldOf(control))
        field->written = written;
}

void MasterDataWindow::setFieldTrimmed(QWidget *control, bool trimmed)
{
    if (Field *field = fieldOf(control))
        field->trimmed = trimmed;
}

QLabel *MasterDataWindow::labelOf(QWidget *control) const { return m_labels.value(control); }

void MasterDataWindow::subFormClear()
{
    // Only field controls and the identifier are cleared. Label panels keep their text.
    QList<QWidget *> controls;
    for (const Field &field : m_fields)
        controls << field.control;
    clearControls(controls);
    clearIdentifier();
}

void MasterDataWindow::clearIdentifier()
{
    if (m_idPanel)
        m_idPanel->clear();
    if (m_idBox)
        m_idBox->clear();
}

void MasterDataWindow::clearControls(const QList<QWidget *> &controls)
{
    for (QWidget *control : controls) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->clear();
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            check->setChecked(false);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setCurrentIndex(-1);
        else if (auto *panel = qobject_cast<QLabel *>(control))
            panel->clear();
    }
}

QString MasterDataWindow::identifierText() const
{
    // A typed-code box takes precedence over the identifier panel. With neither, the identifier is
    // a null string.
    if (m_idBox)
        return m_idBox->text();
    return m_idPanel ? m_idPanel->text() : QString();
}
