#pragma once

#include "print/BandedReport.h"

class QWidget;

// The printed quotation, order, stock-in note and delivery note: each a banded report bound
// to its command, run with the document number as its one parameter.
namespace DocumentReports {

enum class Kind { CustomerQuote, CustomerOrder, InStock, OutOrder };

// What a window hands its report: the company line, the date box, the party's name panel,
// the number panel, for the order and stock-in also the party's code, and for the delivery
// note the customer's address.
struct HeadValues
{
    QString companyName;
    QString orderDate;
    QString partyName;
    QString orderID;
    QString partyID;
    QString address;
};

// The command of a report ("SELECT … WHERE (OrderID = ?)").
QString Command(Kind kind);
// The report's layout without data.
BandedReport Layout(Kind kind);
// Runs the report's command for a document and fills the value labels; a PDF of it is offered
// under the document number.
BandedReport Fill(Kind kind, const QString &orderID, const HeadValues &values);
// Fill, then the modal preview; failures reach the caller's procedure.
void Print(Kind kind, const QString &orderID, const HeadValues &values, QWidget *parent);

} // namespace DocumentReports
