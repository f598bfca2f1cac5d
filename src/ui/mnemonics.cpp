#include "ui/mnemonics.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

namespace torvalink::ui {

namespace {

// Letters a keyboard layout gives Alt for without a dead key.
bool usable(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

template <class W> QList<W*> ownWidgets(QWidget* window) {
    QList<W*> own;
    for (W* widget : window->findChildren<W*>())
        // Qt's inner parts (a calendar's month button) keep their texts.
        if (widget->window() == window && !widget->objectName().startsWith(QLatin1String("qt_")))
            own.append(widget);
    return own;
}

QSet<QChar> lettersTakenByOthers(QWidget* window) {
    QSet<QChar> taken;
    const auto take = [&](const QString& text) {
        if (const QChar letter = mnemonicOf(text); !letter.isNull())
            taken.insert(letter);
    };
    for (QLabel* label : ownWidgets<QLabel>(window))
        if (label->buddy())
            take(label->text());
    for (QGroupBox* group : ownWidgets<QGroupBox>(window))
        take(group->title());
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        if (tabs->window() == window)
            for (int i = 0; i < tabs->count(); ++i)
                take(tabs->tabText(i));
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window)
            for (const QAction* action : bar->actions())
                take(action->text());
    return taken;
}

// Where in `plain` the mark goes: a word's first letter, else any letter; -1 if none is free.
qsizetype markPosition(const QString& plain, const QSet<QChar>& taken) {
    const auto free = [&](qsizetype i) {
        // "&&" is a literal ampersand, not a place for a mark.
        return usable(plain[i]) && !taken.contains(plain[i].toUpper()) &&
               (i == 0 || plain[i - 1] != u'&');
    };
    for (qsizetype i = 0; i < plain.size(); ++i)
        if ((i == 0 || !plain[i - 1].isLetterOrNumber()) && free(i))
            return i;
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (free(i))
            return i;
    return -1;
}

int letterChoices(const QString& plain) {
    QSet<QChar> letters;
    for (const QChar c : plain)
        if (usable(c))
            letters.insert(c.toUpper());
    return static_cast<int>(letters.size());
}

// The outermost page of a stack (a tab, a view) below `container` that holds
// `widget`; nullptr when none does.
QWidget* pageBelow(QWidget* widget, QWidget* container) {
    QWidget* page = nullptr;
    for (QWidget* w = widget; w && w != container; w = w->parentWidget())
        if (qobject_cast<QStackedWidget*>(w->parentWidget()))
            page = w;
    return page;
}

// Gives the buttons shown together with `container`'s own ones their letters;
// the pages of a stack never show together, so each page may reuse what its
// sister pages use, but none what is shown around it.
void assignWithin(QWidget* container, const QList<QAbstractButton*>& buttons, QSet<QChar>& taken) {
    QList<QAbstractButton*> own;
    QList<QWidget*> pages;
    QHash<QWidget*, QList<QAbstractButton*>> onPage;
    for (QAbstractButton* button : buttons) {
        QWidget* page = pageBelow(button, container);
        if (!page) {
            own.append(button);
            continue;
        }
        if (!onPage.contains(page))
            pages.append(page);
        onPage[page].append(button);
    }
    // The buttons with the fewest letters choose first ("A" before "Anuluj").
    std::stable_sort(own.begin(), own.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return letterChoices(withoutMnemonic(a->text())) <
               letterChoices(withoutMnemonic(b->text()));
    });
    for (QAbstractButton* button : own) {
        const QString plain = withoutMnemonic(button->text());
        QString marked = plain;
        if (const qsizetype at = markPosition(plain, taken); at >= 0) {
            taken.insert(plain[at].toUpper());
            marked.insert(at, u'&');
        }
        if (marked != button->text())
            button->setText(marked);
    }
    // Sister pages of one stack start from the same letters; a stack beside
    // them, shown at the same time, sees all their letters as taken.
    QList<QWidget*> stacks;
    for (QWidget* page : pages)
        if (!stacks.contains(page->parentWidget()))
            stacks.append(page->parentWidget());
    QSet<QChar> usedByPages;
    for (QWidget* stack : stacks) {
        const QSet<QChar> before = taken | usedByPages;
        for (QWidget* page : pages) {
            if (page->parentWidget() != stack)
                continue;
            QSet<QChar> pageTaken = before;
            assignWithin(page, onPage.value(page), pageTaken);
            usedByPages |= pageTaken;
        }
    }
    taken |= usedByPages;
}

class MnemonicKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sent once the window's own show handler has set its texts.
        if (event->type() == QEvent::ShowToParent && watched == parent())
            assignMnemonics(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString withoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            if (text[i + 1] == u'&') {
                plain += QLatin1String("&&");
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

void assignMnemonics(QWidget* window) {
    QSet<QChar> taken = lettersTakenByOthers(window);
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : ownWidgets<QAbstractButton>(window))
        if (!withoutMnemonic(button->text()).isEmpty())
            buttons.append(button);
    assignWithin(window, buttons, taken);
}

void keepMnemonics(QWidget* window) {
    assignMnemonics(window);
    const QString name = QStringLiteral("mnemonicKeeper");
    if (window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* keeper = new MnemonicKeeper(window);
    keeper->setObjectName(name);
    window->installEventFilter(keeper);
}

} // namespace torvalink::ui
