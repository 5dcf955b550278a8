/*
 * Builds the palette's pages and buttons from the board's colours and marks one of them as chosen.
 * LoadButtons sizes the scroll view and fills numButtons in number order; SetSelectionPosition
 * indexes that list to move the frame, enlarge the swatch through Raise and publish the choice in
 * GameState. ResetVariables takes the pages down and has to run before the next load, because
 * LoadButtons empties the list but leaves old pages in the content.
 */
#include "board/BottomButtons.h"

#include <algorithm>

#include "board/NumberButton.h"
#include "board/SnapScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/GameState.h"

// The frame starts hidden and upright; LoadButtons shows it again once a number is selected.
void BottomButtons::OnEnable() {
    if (!selectionTr) return;
    selectionTr->gameObject()->SetActive(false);
    selectionTr->transform().SetLocalRotation(0);
}

void BottomButtons::LoadButtons(const std::vector<engine::Color>& boardColors, const BottomInfo& info) {
    colors = boardColors;
    numButtons.clear();
    gameObject()->SetActive(true);  // the completion view hid it
    const float w = info.width, c = info.cellSize;
    const int r = info.row, k = info.column, g = info.numGrids;

    engine::RectTransform* content = scrollRect ? scrollRect->content.Get() : nullptr;
    // The view is six pages wide while the content spans g pages: with w = 100, c = 50 and r = 2
    // the view is 600 by 100.
    if (scrollRect) engine::RectTransform::Of(scrollRect->gameObject())->SetSize({6 * w, c * r});
    if (selectionTr) selectionTr->SetSize({c, c});
    if (content) content->SetSize({w * g, c * r});
    if (scrollRect) {
        scrollRect->InitPoints(g);
        scrollRect->SetPage(0);
    }

    // Runs on across pages, so numbers continue from one page to the next: with 2 rows and 3
    // columns the second page starts at i = 6, number 7.
    size_t i = 0;
    for (int p = 0; p < g && content && pageTemplate && buttonTemplate; ++p) {
        engine::GameObject* page = pageTemplate(content->gameObject());
        if (!page) continue;
        page->SetName("Page_" + std::to_string(p + 1));
        page->transform().SetLocalScale(1);
        page->transform().SetLocalPosition({w * static_cast<float>(p), 0, 0});
        engine::RectTransform::Of(page)->SetSize({w, c * r});
        if (auto* grid = page->GetComponent<engine::GridLayoutGroup>()) {
            grid->cellSize = {c, c};
            grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
            grid->constraintCount = k;
        }
        for (int cell = 0; cell < r * k; ++cell, ++i) {
            // The last page may have more cells than colours are left; those cells stay empty.
            if (i >= colors.size()) continue;
            NumberButton* button = buttonTemplate(page);
            if (!button) continue;
            const int number = static_cast<int>(i) + 1;
            button->gameObject()->SetName("Number_" + std::to_string(number));
            button->transform().SetLocalScale(1);
            button->SetColor(colors[i], page);
            button->bottomButtons = this;
            button->number = number;
            button->isComplete = std::find(completeNumers.begin(), completeNumers.end(), number) != completeNumers.end();
            numButtons.push_back(button);
        }
    }

    // -1 means no number is chosen. Numbers count from 1 and button indexes from 0, hence the
    // minus one.
    if (selectedNumber != -1) {
        SetSelectionPosition(selectedNumber - 1);
        if (selectionTr) selectionTr->gameObject()->SetActive(true);
    }
}

void BottomButtons::SetSelectionPosition(int buttonIndex) {
    // LoadButtons adds at most one button per colour, so this check also keeps the colors lookup
    // below in range.
    if (buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= numButtons.size() || !numButtons[buttonIndex]) return;
    NumberButton* button = numButtons[static_cast<size_t>(buttonIndex)];
    if (selectionTr) {
        // The frame scrolls and flies away with its button.
        selectionTr->gameObject()->SetParent(button->gameObject());
        // Anchors and position both at the centre keep the frame in the middle of its new parent;
        // rotation and scale are reset because the old parent may have left others.
        selectionTr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        selectionTr->SetAnchoredPosition({0, 0});
        selectionTr->transform().SetLocalRotation(0);
        selectionTr->transform().SetLocalScale(1);
        selectionTr->gameObject()->SetAsLastSibling();
        // The same two rings on every colour: the dark one shows on light
        // swatches and the bar, the light one on dark swatches.
        if (auto* frame = selectionTr->gameObject()->GetComponent<engine::UIImage>()) frame->color = selectionBlackColor;
        if (selectionTr->gameObject()->ChildCount() > 0)
            if (auto* inner = selectionTr->gameObject()->Child(0)->GetComponent<engine::UIImage>())
                inner->color = selectionWhiteColor;
    }
    Raise(button);
    GameState::selectedNumber = buttonIndex + 1;
    GameState::selectedColor = colors[static_cast<size_t>(buttonIndex)];
}

// Scales the old swatch back before enlarging the new one. In the other order, choosing the same
// button twice would leave it at normal size.
void BottomButtons::Raise(NumberButton* button) {
    auto swatchOf = [](NumberButton* b) -> engine::GameObject* {
        return b && b->image ? b->image->gameObject() : nullptr;
    };
    if (engine::GameObject* old = swatchOf(raised_.Get())) old->transform().SetLocalScale(1);
    raised_ = engine::Ref<NumberButton>(button);
    if (engine::GameObject* swatch = swatchOf(button)) swatch->transform().SetLocalScale(kRaisedScale);
}

void BottomButtons::ResetVariables() {
    raised_ = {};
    // The frame is a child of the chosen button, so it must move out before the pages are
    // destroyed or it would go with them.
    if (selectionTr) selectionTr->gameObject()->SetParent(gameObject());
    if (scrollRect && scrollRect->content) {
        engine::GameObject* content = scrollRect->content->gameObject();
        // Counting upwards works because Destroy takes effect only at the end of the frame, so the
        // child indexes do not shift meanwhile.
        for (size_t i = 0; i < content->ChildCount(); ++i) {
            engine::GameObject* page = content->Child(i);
            // Out of the layout at once; gone at the end of the frame.
            page->SetActive(false);
            engine::Destroy(page);
        }
        // Pages that flew off sit elsewhere now.
        for (NumberButton* button : numButtons)
            if (button && button->myGrid && button->myGrid->Parent() != content) engine::Destroy(button->myGrid);
    }
    // Cleared last, since the loop above still needs the buttons to find their pages.
    numButtons.clear();
}
