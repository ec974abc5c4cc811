/*
 * Draws a 3D scene as a control, resizing both together.
 */
#include "gui/CQVGui3DSceneView.h"

void CQVGui3DSceneView::SetExtent(const CQVGuiExtent& extent)
{
    CQVGuiControl::SetExtent(extent);
    m_scene.SetExtent(extent);
}

void CQVGui3DSceneView::Draw(float timeStep)
{
    m_scene.Draw(timeStep);
}
