#pragma once

#include <QPainter>

#include "wellog/resources/character_renderer.h"

// One function per scene. Each draws its moment t (seconds, 0 .. kSceneSeconds) on the
// 640 x 480 stage that the caller has scaled to the window.

void DrawNewYear(QPainter &p, double t);
void DrawDollFestival(QPainter &p, double t);
void DrawChildrensDay(QPainter &p, double t);
void DrawStarFestival(QPainter &p, double t);
void DrawAutumn(QPainter &p, double t);
void DrawChristmas(QPainter &p, double t);
void DrawCelebration(QPainter &p, double t, Species species);
void DrawStartAgain(QPainter &p, double t);
