#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

// A statement as a tree of tokens, with parenthesised parts as groups, for the dialect's
// rewrites; rendering the tree gives the statement back with every untouched token as it was.
namespace SqlTree {

enum class Kind { Space, String, Word, Name, Number, Op, Raw };

// Token texts view the statement being translated; new texts live in storage.
struct Node
{
    Kind kind = Kind::Raw;
    QStringView text;
    bool group = false;
    std::vector<Node> children;
    QString upper; // words only, for keyword tests
    QString storage;
};

using Nodes = std::vector<Node>;

// Flat token list; parentheses are kept as Op tokens for the tree builder.
std::vector<Node> tokenize(const QString &sql);
Nodes buildTree(std::vector<Node> &tokens, size_t &pos, bool nested);
QString render(const Nodes &nodes);

bool isWord(const Node &n, const char *word);
bool isOp(const Node &n, const char *op);
bool isSpace(const Node &n);
Node raw(const QString &text);
Node group(Nodes children);
// Index of the next node that is not white space, or nodes.size().
size_t nextSignificant(const Nodes &nodes, size_t from);
bool isFunctionCall(const Nodes &nodes, size_t i);
// The keywords that end an operand.
const QSet<QString> &boundaryWords();
// Where an operand ends: an operator or a keyword that is not a function's name.
bool isBoundary(const Nodes &nodes, size_t i);
// Functions whose result is text, so that a '+' beside them joins text.
const QSet<QString> &textFunctions();
// The position of the type after a top-level AS inside a CAST group, or size() when none.
size_t castTypeIndex(const Nodes &inner);
bool isTextType(const Node &n);

} // namespace SqlTree
