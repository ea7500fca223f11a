#pragma once
// What the picture commands share: an off-screen QApplication for the run of one command (the drawing and
// its text need one) and the PNG written through the atomic file writer, so that a failed write keeps an old
// picture of that name.

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>

#include "text/atomic_file.h"

namespace voxtrel::cli {

// Null when an application exists already (the tests run the commands inside theirs). Torn down when the
// command returns rather than at exit.
std::unique_ptr<QApplication> MakePictureApplication();

// An image that cannot be encoded is a kIo failure.
FileWriteResult SavePng(const QImage& image, const std::string& path);

}  // namespace voxtrel::cli
