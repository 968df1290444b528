/*
 * Makes the paged player list modal and, when the names outnumber the list's rows, builds the
 * extra pages it needs. CollectRows counts the rows of the list parent; with a template set, no
 * pages yet and too few rows, BuildPages creates a clip object holding "pages_parent" with one
 * "page_<n>" per page, each shifted by one list width. The first page takes the list parent's own
 * non-button children; every later page takes them from a fresh copy of the template, which is
 * deleted afterwards. The pages go to the slider through SetPages, and the clip is queued to be
 * attached under the list parent.
 */
#include "engine/forms/menus/cModalPagedPlayerListForm.h"

#include "engine/core/cLogger.h"
#include "engine/scene/cSceneManager.h"

#include <cstring>
#include <mutex>

cModalPagedPlayerListForm::cModalPagedPlayerListForm(std::string name, cGameObject* parent)
    : cPagedPlayerListForm(std::move(name), parent)
{
    SetLayered(true);
}

void cModalPagedPlayerListForm::Show()
{
    cPagedPlayerListForm::Show();
    SetModal(true);
}

void cModalPagedPlayerListForm::Hide()
{
    cGameForm::Hide();
    SetModal(false);
}

void cModalPagedPlayerListForm::SetupListWithTemplate(cGameObject* listParent, const std::vector<std::u16string>& names,
                                                      const std::u16string& current,
                                                      const cCompiledSceneNode* pageTemplate)
{
    m_pPageTemplate = pageTemplate;
    SetupList(listParent, names, current, false);
}

void cModalPagedPlayerListForm::CollectRows(size_t nameCount)
{
    cPagedPlayerListForm::CollectRows(nameCount);
    // Only the list parent's rows are counted here, before AddPage appends the template rows to
    // the row list.
    m_rowsPerPage = static_cast<int32_t>(GetRows().size());
    // A pages parent that already exists means the pages were built, so a second call does not
    // build them again.
    if (!m_pPageTemplate || m_pPagesParent || GetRows().size() >= nameCount)
        return;
    if (m_rowsPerPage == 0)
    {
        // No page could ever hold a name: paging would never end.
        LOG_WARNING("%s : the list has no rows, so its %zu names are not paged", GetName().c_str(), nameCount);
        return;
    }
    BuildPages(nameCount);
}

void cModalPagedPlayerListForm::BuildPages(size_t nameCount)
{
    cSceneManager* scene = GetSceneManager();
    m_pageBox = GetListParent()->GetNode().GetLocalBox();
    cGameObject* clip = scene->CreateObject("clip_rect", "pages_clip", nullptr);
    if (!clip)
    {
        LOG_INFO("%s : no clip_rect kind; the pages are not clipped", GetName().c_str());
        clip = new cGameObject("pages_clip");
    }
    clip->GetNode().SetLocalBox(m_pageBox);
    // This must be set before the first AddPage, which returns early without it.
    m_pPagesParent = new cGameObject("pages_parent", clip);
    AddPage();
    const size_t rowsPerPage = static_cast<size_t>(m_rowsPerPage);
    // Each further page covers one more full page of names. For example, 12 names and 5 rows give
    // 3 pages (12>5, 7>5, then stop at 2), while 10 names give 2 pages.
    for (size_t remaining = nameCount; remaining > rowsPerPage; remaining -= rowsPerPage)
        AddPage();
    SetPages(m_pages);
    // The clip lives outside the tree until the main thread performs the re-parent.
    scene->QueueReparent(clip, GetListParent());
}

void cModalPagedPlayerListForm::AddPage()
{
    if (!m_pPagesParent)
        return;
    std::lock_guard<std::recursive_mutex> lock(GetSceneManager()->GetLock());
    const size_t n = m_pages.size();
    // A list parent without a box gives the pages no width: they all sit at one place.
    const float width = m_pageBox.IsEmpty() ? 0.0f : m_pageBox.m_max.x - m_pageBox.m_min.x;
    cGameObject* page = new cGameObject("page_" + std::to_string(n), m_pPagesParent);
    // Page n sits n list widths to the right; with a box 300 wide, page 2 is at x=600.
    page->GetNode().SetPosition(cVector3(width * static_cast<float>(n), 0.0f, 0.0f));
    cGameObject* source = n == 0 ? GetListParent() : BuildPageSource();
    if (source)
        MoveRowBlock(source, page);
    // Only template copies are deleted, once their rows have moved; the list parent itself is
    // kept.
    if (n > 0)
        delete source;
    m_pages.push_back(page);
}

cGameObject* cModalPagedPlayerListForm::BuildPageSource()
{
    cGameObject* source = GetSceneManager()->CreateObjectFromNode(m_pPageTemplate, nullptr);
    if (source)
        source->FindNumberedChildren("user_text_", Rows(), 0);
    return source;
}

void cModalPagedPlayerListForm::MoveRowBlock(cGameObject* source, cGameObject* page)
{
    // The buttons stay with the list, outside the sliding strip.
    std::vector<cGameObject*> moving;
    // The children are collected before any is moved, so re-parenting never changes the list being
    // walked; "pages_clip" is skipped so that the strip never moves into one of its own pages.
    for (cGameObject* child : source->GetChildren())
        if (std::strcmp(child->GetTypeName(), "button") != 0 && child->GetName() != "pages_clip")
            moving.push_back(child);
    for (auto it = moving.rbegin(); it != moving.rend(); ++it)
    {
        (*it)->SetParent(page, false);
        (*it)->CaptureMotionBase(true);
    }
}
