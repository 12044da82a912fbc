#pragma once

#include "documents/DocumentReports.h"

#include "ui/ToolBar.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class FlexGrid;
class Procedure;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QAbstractItemView;
class ListedDocuments;
class PagedListModel;
class QPushButton;
class QToolBar;
class Recordset;

// One kind of trading document: a head (number, party, date, operator, note), a grid of item
// lines edited through floating boxes, the list of all documents of the kind and a toolbar;
// browse, add and modify modes, a save of head and lines in one transaction, nullification.
// A member gives its tables, columns, statements, party, checks and line values.
class DocumentWindow : public QWidget
{
    Q_OBJECT

public:
    // Alignment codes of the grid: 1 left, 4 centre, 7 right; 0 leaves the default.
    struct Column
    {
        QString header;
        int twips = 0;
        int alignment = 0;
        bool editable = false; // the header is written in blue
    };

    // Where the lines keep what the editing needs; -1 when the member has no such column.
    struct LineColumns
    {
        int code = 0;
        int name = 1;
        int unitName = 2;
        int unitId = 3;
        int amount = -1; // unit cost or price
        int quantity = -1;
        int subtotal = -1;
        int note = -1;
        int noteId = -1;
        int stock = -1;
    };

    // How the keys on the grid differ between the kinds of document.
    struct LineEditing
    {
        bool appendOnLastRowOnly = false; // Enter on a code adds a row only below the last one
        bool wrapArrows = false;          // Left on the code, Right on the quantity wrap round
        int emptyRowColumn = 1; // where a quantity's Enter lands on a row with no product
        int quantityKind = 44;  // the key kind of the quantity editor (44 refuses a sign)
        int afterQuantity = -1; // a column of the same row, or -1 for the next row
        int afterNote = -1;     // a column of the next row, or -1 to follow its product
    };

    struct Definition
    {
        QString caption;
        qint16 documentType = 0;
        QString headTable;
        QString detailTable;
        QString partyColumn;
        QString listStatement;
        QString findStatement;
        QList<Column> columns;
        int fixedRows = 1; // 2 with the subtotal row
        LineColumns lines;
        QString partyLabel;    // names the party in the nullify question
        QString quantityLabel; // names the quantity in the line checks
        QString amountLabel;   // names the unit amount in the line checks
        QString amountEditor = QStringLiteral("txtBuffCost");
        int amountEditorLength = 6;
        bool captionLineCount = true;
        bool modifyAddsRow = true;
        bool loadAddsRow = false;
        bool quantityMustBePositive = true;
        bool amountGrouped = false; // unit amounts are shown with thousands separators
        bool ctrlPrints = true;
        const char *nullifyProcedure = "subFormDelete";
        LineEditing editing;
        QList<modUI::ToolButtonEntry> toolButtons = StandardToolButtons();
    };

    static QList<modUI::ToolButtonEntry> StandardToolButtons();

    // State a test or the main window may read.
    bool isEditing() const { return bolEditing; }
    bool isAddingNew() const { return bolAddNew; }
    bool isCellEditing() const { return bolCellEditing; }
    bool isNullified() const { return bolNullified; }
    QString orderID() const { return strOrderID; }
    int orderCount() const { return lngOrderCount; }
    int itemCount() const { return lngItemCount; }

protected:
    DocumentWindow(const QString &objectName, Definition definition, QWidget *parent = nullptr);
    // Builds the controls; a member calls it at the end of its constructor, since the party
    // controls come from the member.
    void build();

    // The member's party controls, placed in the head's party row; they are locked while
    // modifying, since a saved document keeps its party.
    virtual QWidget *createPartyControls() = 0;
    QLabel *partyPanel(const QString &objectName, const QString &text);
    // The usual party row: its caption panel ("SSPanel2"), a blue code box, the box's "..."
    // button and a panel with the party's name; a member may add to the row's layout.
    struct PartyRow
    {
        QWidget *row = nullptr;
        QHBoxLayout *line = nullptr;
        QLineEdit *code = nullptr;
        QPushButton *pick = nullptr;
        QLabel *name = nullptr;
    };
    PartyRow createPartyRow(const QString &caption, const char *party, int maxLength, int kind);
    // The customer row: the name follows the code and, while adding, a code of full length
    // (or, with mustExist, one naming a customer) previews the document's number.
    PartyRow createCustomerRow(bool mustExist);
    void customerChanged();
    // The party row's code box and button, its name panel; a member with more overrides them.
    virtual QList<QWidget *> partyControls() const;
    virtual QString partyName() const;
    virtual void setPartyText(const QString &code);
    virtual QString partyText() const;
    virtual void clearParty();
    // While adding, a valid party code becomes the document's party and shows the number it
    // would get; any other text empties the number.
    void previewNumber(const QString &code, bool valid);
    // Runs after the shared steps of a new document.
    virtual void startPartyChoice() {}
    virtual void recordLoaded() {}
    // Reads the member's own head columns of a loaded document.
    virtual void readHead(const Recordset & /*head*/) {}
    // A toolbar button of the member's own.
    virtual void memberButton(const QString & /*key*/) {}

    // Statements of a loaded document: its lines (in grid column order) and its total.
    virtual QString detailStatement(const QString &orderID) const = 0;
    virtual QString totalStatement(const QString & /*orderID*/) const { return {}; }
    // The pickers of the line editing.
    virtual QString productStatement() const = 0;
    virtual QString itemNoteStatement() const { return {}; }

    // Lines: what a picked or typed product fills, which rows are saved and what they write.
    virtual void fillPickedProduct(int row, const QString &code, const QString &name) = 0;
    virtual void FlexFillProduct(const QString &code, int row) = 0;
    // Another product typed over a line's product: what the line carried for the old one goes.
    virtual void lineProductReplaced(int /*row*/) {}
    virtual bool lineQualifies(int row) const;
    // Rows the checks before saving look at.
    virtual bool lineChecked(int row) const;
    virtual void writeLine(Recordset &rs, int row, qint32 itemNo) const = 0;
    // Runs inside a modify-save's transaction just before the stored lines are deleted.
    virtual void storedLinesReplaced(const QString & /*orderID*/) {}
    virtual void writeNewHead(Recordset & /*rs*/) const {}
    // Runs inside the save's transaction once the head is written, before the lines; a message
    // it returns refuses the save, which then stores nothing.
    virtual QString headSaved() { return {}; }
    // Runs inside the nullify's transaction after the head is marked.
    virtual void nullifiedAlso(const QString & /*orderID*/) {}

    virtual bool FormSaveCheck();
    virtual void subFormPrint() {}
    void printShown();
    // A printed document's statements, each named by the exception report should it fail.
    QString printValue(const QString &sql);
    void printDocument(DocumentReports::Kind kind, const DocumentReports::HeadValues &values);

    // Shared checks: the party box, the date box, and the lines as the amount and quantity
    // columns ask.
    bool checkParty();
    bool checkOrderDate();
    bool checkLines();
    void showCheckMessage(const QString &message);

    void subFormUserModeModify(bool editing);
    void subFormListRefresh();
    // After a save or a nullification: the one entry of strOrderID is read again.
    void listEntryRefresh();
    // Lists again where the list stood, after its count proved to take in unlisted heads.
    void relist();
    // Lists the designed statement's documents afresh and counts them. Throws DbError.
    void resetList();
    void subFormLoadFirst();
    bool FormLoadRecord(const QString &orderID);
    // Loads a document with its list entry and caption; one that can't be read leaves the
    // window showing, listing and naming the document it showed.
    bool showDocument(const QString &orderID);
    void FlexRefreshSubTotal(const QString &sql, int rowIndex);
    void subFormCaptionRefresh();
    void subFormAddNew();
    void subFormModify();
    void subFormCancel();
    void subFormSave();
    bool FormSave();
    void subFormDelete();
    std::optional<QString> nullifierOf(const QString &orderID);
    void subFormFind();
    void subFormClear();
    void subFormListEmpty();
    void subFormNullifyLook(bool nullified);
    void FlexInitial(bool keepRows);
    void FlexRowColor();

    // Line editing. A member with editors of its own makes them, opens them over a cell and
    // takes their Enter; it may also take the grid's keys (Enter, digits…) in its own way.
    QLineEdit *createCellEditor(const QString &name, int maxLength, int kind);
    void openCellEditor(QLineEdit *editor, int row, int col, const QString &text, bool typed);
    virtual void editorEntered(QLineEdit * /*editor*/) {}
    virtual bool lineKey(QKeyEvent *event);
    virtual void gridEnter();
    void closeEditor(QLineEdit *editor, bool focusGrid);
    // Takes an open cell editor's text into its cell as its Enter does; false while the
    // editor's checks keep it open.
    bool commitCellEditor();
    // Scrolls only as far as the row and the two below it need, so the rows above stay in view.
    void scrollToRow(int row);
    void FlexCellEdit(int row, int col, const QString &text, bool typed);
    // Opens the editor of a column empty and types into it through its key filter.
    void typeIntoNewEditor(int col, const QString &typed);
    void FlexLineSubTotal(int row);
    void appendEmptyRow();
    bool rowHasProductName(int row) const;
    bool rowHasProductCode(int row) const;
    void moveToCell(int row, int col);
    int entryColumn() const;
    // OrderItemNoteID from the line's note column, when it holds one.
    void writeItemNote(Recordset &rs, int row) const;
    // The number of a unit-amount text, thousands separators allowed where the window shows them.
    std::optional<double> amountOf(const QString &text) const;

    // Binds the grid's data rows to a statement's rows, from the first item row on.
    void fillLines(const QString &sql);
    QString sqlText(const QString &value) const;
    Procedure procedure(const char *name);

    FlexGrid *grid() const { return m_grid; }
    QLabel *orderIdPanel() const { return m_orderIdPanel; }
    QLineEdit *orderDateBox() const { return m_orderDate; }
    QToolBar *toolBar() const { return m_toolBar; }
    const Definition &definition() const { return m_definition; }

    QString strFormCaption;
    bool bolEditing = false;
    bool bolAddNew = false;
    bool bolCellEditing = false;
    QString strPartyID;
    QString strOrderID;
    QString strIdBeforeEdit;
    qint32 lngOrderCount = 0;
    qint32 lngItemCount = 0;
    bool bolNullified = false;
    qint16 intPartyUnitID = 0;
    QString strPartyUnitName;
    bool bolPartyUnitCatty = false;
    int intCurRow = 0;
    int intCurCol = 0;

    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void createLayout();
    void createEditors();
    QLabel *addPanel(const QString &objectName, const QString &text);
    void Form_Load();
    void toolBarClicked(const QString &key);
    void dispatch(const QString &key);
    bool keyPreview(QKeyEvent *event);
    bool listKey(QKeyEvent *event);
    void listPicked();
    void listOpened();
    QString boundValue() const;
    void setBoundValue(const QString &value);
    void closeWindow();
    bool buttonEnabled(const char *key) const;
    void pickOrderDate();
    QString lineCheckMessage(int row) const;

    // Line editing (in its own file).
    bool gridKey(QKeyEvent *event);
    bool wrapArrow(int key);
    void pickProductByName(int row);
    void pickItemNote(int row);
    void deleteRow(int row);
    void insertRow(int row);
    void copyRow(int from, int to);
    void emptyRow(int row);
    bool editorKey(QLineEdit *editor, QKeyEvent *event);
    void acceptEditor(QLineEdit *editor);
    void editorLeft(QLineEdit *editor);
    void acceptProductCode();
    void setLineCode(int row, const QString &code);
    void acceptAmount();
    void acceptQuantity();

    Definition m_definition;
    PartyRow m_partyRow;
    QString m_partyCodeLabel;                         // names the party box in its check
    bool (*m_partyExists)(const QString &) = nullptr; // the party box's code names a party
    bool m_customerMustExist = false;
    bool m_loaded = false;
    int m_wrapArmed = 0; // the arrow key pressed once at the edge of a row
    bool m_settingList = false;
    QString m_lastSql;

    QToolBar *m_toolBar = nullptr;
    QWidget *m_head = nullptr;
    QGridLayout *m_headLayout = nullptr;
    QLabel *m_orderIdPanel = nullptr;
    QLabel *m_nullifyPanel = nullptr;
    QLabel *m_operatorPanel = nullptr;
    QLineEdit *m_orderDate = nullptr;
    QPushButton *m_selectDate = nullptr;
    QLineEdit *m_note = nullptr;
    FlexGrid *m_grid = nullptr;
    QLineEdit *m_productEditor = nullptr;
    QLineEdit *m_amountEditor = nullptr;
    QLineEdit *m_quantityEditor = nullptr;
    QList<QLineEdit *> m_editors;
    QAbstractItemView *m_list = nullptr;
    PagedListModel *m_listModel = nullptr;
    ListedDocuments *m_listed = nullptr;
};
